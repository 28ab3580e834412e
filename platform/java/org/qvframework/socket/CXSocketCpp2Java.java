package org.qvframework.socket;

import felthaven.standin.Script;

import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.WebSocket;
import java.time.Duration;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CompletionStage;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.ThreadPoolExecutor;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The socket bridge: a real web-socket client on java.net.http.WebSocket. Every event goes back to
 * the library on a callback thread of this object, in order, and never from inside connect, send
 * or close. Each connect starts a new connection; events of a connection that was replaced are
 * dropped. Failure codes: 1 the connection could not be made, 2 it failed while open.
 *
 * Actions for tests: "failLatest" with a code reports that failure on the newest bridge object's
 * connection without closing it; "raw" with "kind,addr,arg" (kind open/close/fail/text) calls the
 * library with any handler id, as a misbehaving Java side would.
 */
public final class CXSocketCpp2Java {
    public static final String PATH = "org/qvframework/socket/CXSocketCpp2Java";
    private static final Script S = Script.get(PATH);
    private static final HttpClient CLIENT = HttpClient.newBuilder().connectTimeout(Duration.ofSeconds(10)).build();
    private static final AtomicInteger THREADS = new AtomicInteger();
    private static volatile CXSocketCpp2Java latest;
    static final int FAIL_CONNECT = 1;
    static final int FAIL_OPEN = 2;
    static final int CLOSE_TIMEOUT_CODE = 1006;

    static {
        S.onAction("failLatest", arg -> {
            CXSocketCpp2Java b = latest;
            if (b == null)
                throw new IllegalStateException("no socket bridge");
            int code = Integer.parseInt(arg.trim());
            int gen;
            synchronized (b) {
                gen = b.generation;
            }
            b.post(gen, h -> CXSocketJava2Cpp.onFailWithError(h, code));
        });
        S.onAction("raw", arg -> {
            String[] p = arg.split(",", 3);
            int addr = Integer.parseInt(p[1].trim());
            String rest = p.length > 2 ? p[2] : "";
            S.async("raw", () -> {
                switch (p[0].trim()) {
                case "open": CXSocketJava2Cpp.onOpen(addr); break;
                case "close": CXSocketJava2Cpp.onClose(addr, Integer.parseInt(rest.trim())); break;
                case "fail": CXSocketJava2Cpp.onFailWithError(addr, Integer.parseInt(rest.trim())); break;
                default: CXSocketJava2Cpp.onTextMessage(addr, rest); break;
                }
            });
        });
    }

    private interface Call {
        void run(int handler);
    }

    private final ThreadPoolExecutor callbacks = new ThreadPoolExecutor(0, 1, 2, TimeUnit.SECONDS,
            new LinkedBlockingQueue<>(), r -> {
                Thread t = new Thread(r, "CXSocket-callback-" + THREADS.incrementAndGet());
                t.setDaemon(true);
                return t;
            });
    private volatile int handler;
    // guarded by this
    private int generation;
    private WebSocket current;
    private CompletableFuture<?> sendChain = CompletableFuture.completedFuture(null);

    CXSocketCpp2Java() {
        latest = this;
    }

    public void registerCallBack(int addrCallback) {
        S.enter("registerCallBack", addrCallback);
        handler = addrCallback;
    }

    private static HttpClient tlsClient;
    private static String tlsCa;

    // wss with "caFile" scripted: a client that trusts that CA only (the test CA), as the
    // device trusts its own store; anything else goes through the default client.
    private static HttpClient clientFor(String url) {
        String ca = S.text("caFile", "");
        if (ca.isEmpty() || !url.startsWith("wss:"))
            return CLIENT;
        synchronized (CXSocketCpp2Java.class) {
            if (tlsClient == null || !ca.equals(tlsCa)) {
                try (java.io.InputStream in = new java.io.FileInputStream(ca)) {
                    java.security.KeyStore ks = java.security.KeyStore.getInstance(java.security.KeyStore.getDefaultType());
                    ks.load(null, null);
                    ks.setCertificateEntry("test-ca",
                            java.security.cert.CertificateFactory.getInstance("X.509").generateCertificate(in));
                    javax.net.ssl.TrustManagerFactory tmf = javax.net.ssl.TrustManagerFactory
                            .getInstance(javax.net.ssl.TrustManagerFactory.getDefaultAlgorithm());
                    tmf.init(ks);
                    javax.net.ssl.SSLContext ctx = javax.net.ssl.SSLContext.getInstance("TLS");
                    ctx.init(null, tmf.getTrustManagers(), null);
                    tlsClient = HttpClient.newBuilder().connectTimeout(Duration.ofSeconds(10)).sslContext(ctx).build();
                    tlsCa = ca;
                } catch (Exception e) {
                    return CLIENT;
                }
            }
            return tlsClient;
        }
    }

    public void connect(String url) {
        S.enter("connect", url);
        final int gen;
        WebSocket old;
        synchronized (this) {
            gen = ++generation;
            old = current;
            current = null;
            sendChain = CompletableFuture.completedFuture(null);
        }
        if (old != null)
            old.abort();
        final Connection listener = new Connection(gen);
        try {
            clientFor(url).newWebSocketBuilder().connectTimeout(Duration.ofSeconds(10))
                    .buildAsync(URI.create(url), listener)
                    .whenComplete((ws, err) -> {
                        if (err != null)
                            listener.end(h -> CXSocketJava2Cpp.onFailWithError(h, FAIL_CONNECT));
                    });
        } catch (RuntimeException e) {
            listener.end(h -> CXSocketJava2Cpp.onFailWithError(h, FAIL_CONNECT));
        }
    }

    public void send(String text) {
        S.enter("send", text);
        synchronized (this) {
            final WebSocket ws = current;
            if (ws == null)
                return;
            // One text at a time: the next one goes out when the previous has been written.
            sendChain = sendChain.handle((v, e) -> null).thenCompose(v -> ws.sendText(text, true));
        }
    }

    public void close() {
        S.enter("close");
        final WebSocket ws;
        final int gen;
        synchronized (this) {
            ws = current;
            gen = generation;
        }
        if (handler == 0)
            callbacks.shutdown();
        if (ws == null)
            return;
        ws.sendClose(WebSocket.NORMAL_CLOSURE, "");
        // A peer that never answers the close still ends the connection.
        CompletableFuture.delayedExecutor(5, TimeUnit.SECONDS).execute(() -> {
            boolean stillOpen;
            synchronized (this) {
                stillOpen = gen == generation && current == ws;
            }
            if (stillOpen && !ws.isInputClosed()) {
                ws.abort();
                post(gen, h -> CXSocketJava2Cpp.onClose(h, CLOSE_TIMEOUT_CODE));
            }
        });
    }

    private void post(int gen, Call call) {
        try {
            callbacks.execute(() -> {
                synchronized (this) {
                    if (gen != generation)
                        return;
                }
                int h = handler;
                if (h != 0)
                    call.run(h);
            });
        } catch (java.util.concurrent.RejectedExecutionException e) {
            // the library has let go of this bridge
        }
    }

    private final class Connection implements WebSocket.Listener {
        private final int gen;
        private final AtomicBoolean ended = new AtomicBoolean();
        private final StringBuilder text = new StringBuilder();

        Connection(int gen) {
            this.gen = gen;
        }

        void end(Call call) {
            if (!ended.compareAndSet(false, true))
                return;
            synchronized (CXSocketCpp2Java.this) {
                if (gen == generation)
                    current = null;
            }
            post(gen, call);
        }

        @Override
        public void onOpen(WebSocket ws) {
            boolean stale;
            synchronized (CXSocketCpp2Java.this) {
                stale = gen != generation;
                if (!stale)
                    current = ws;
            }
            if (stale) {
                ws.abort();
                return;
            }
            ws.request(1);
            post(gen, CXSocketJava2Cpp::onOpen);
        }

        @Override
        public CompletionStage<?> onText(WebSocket ws, CharSequence data, boolean last) {
            text.append(data);
            if (last) {
                final String message = text.toString();
                text.setLength(0);
                post(gen, h -> CXSocketJava2Cpp.onTextMessage(h, message));
            }
            ws.request(1);
            return null;
        }

        @Override
        public CompletionStage<?> onClose(WebSocket ws, int statusCode, String reason) {
            end(h -> CXSocketJava2Cpp.onClose(h, statusCode));
            return null;
        }

        @Override
        public void onError(WebSocket ws, Throwable error) {
            end(h -> CXSocketJava2Cpp.onFailWithError(h, FAIL_OPEN));
        }
    }
}
