package felthaven.standin;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.TimeUnit;
import java.util.function.Consumer;

/**
 * What a stand-in answers, scripted from tests: canned answers by method name, methods that throw,
 * the calls it saw, named actions (answer a pending request, fire a callback) and the Java threads
 * it answered on. One script per stand-in class, keyed by the class's JNI path.
 */
public final class Script {
    private static final ConcurrentHashMap<String, Script> BY_OWNER = new ConcurrentHashMap<>();

    /** The script of the stand-in with this JNI path; makes sure that class is initialised. */
    public static Script get(String owner) {
        Script s = BY_OWNER.computeIfAbsent(owner, Script::new);
        s.initOwner();
        return s;
    }

    private final String owner;
    private volatile boolean ownerInitialised;
    private final Map<String, String> answers = new HashMap<>();
    private final Set<String> throwing = new HashSet<>();
    private final Map<String, List<String[]>> calls = new HashMap<>();
    private final Map<String, Consumer<String>> actions = new ConcurrentHashMap<>();
    private final List<Thread> threads = new ArrayList<>();

    private Script(String owner) {
        this.owner = owner;
    }

    private void initOwner() {
        if (ownerInitialised)
            return;
        ownerInitialised = true;
        try {
            Class.forName(owner.replace('/', '.'), true, Script.class.getClassLoader());
        } catch (ClassNotFoundException e) {
            // a script without a class is still usable (and tells the test nothing was called)
        }
    }

    // ---- scripting, from tests ----

    /** Sets the answer of a method; null goes back to the stand-in's default. */
    public synchronized void setAnswer(String method, String value) {
        if (value == null)
            answers.remove(method);
        else
            answers.put(method, value);
    }

    public synchronized void setThrows(String method, boolean on) {
        if (on)
            throwing.add(method);
        else
            throwing.remove(method);
    }

    public synchronized int count(String method) {
        List<String[]> l = calls.get(method);
        return l == null ? 0 : l.size();
    }

    /** Arguments of the latest call of the method as text, or null when it was never called. */
    public synchronized String[] lastArgs(String method) {
        List<String[]> l = calls.get(method);
        return l == null || l.isEmpty() ? null : l.get(l.size() - 1).clone();
    }

    /** Forgets answers, throwing methods and calls; actions stay. */
    public synchronized void reset() {
        answers.clear();
        throwing.clear();
        calls.clear();
    }

    /** Runs a named action of the stand-in with one text argument. */
    public void act(String name, String arg) {
        Consumer<String> a = actions.get(name);
        if (a == null)
            throw new IllegalArgumentException("no action " + name + " on " + owner);
        a.accept(arg);
    }

    /** Waits until every Java thread the stand-in started has finished. */
    public boolean awaitIdle(long millis) throws InterruptedException {
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(millis);
        while (true) {
            Thread t;
            synchronized (this) {
                threads.removeIf(x -> !x.isAlive());
                if (threads.isEmpty())
                    return true;
                t = threads.get(0);
            }
            long left = deadline - System.nanoTime();
            if (left <= 0)
                return false;
            t.join(Math.max(1, TimeUnit.NANOSECONDS.toMillis(left)));
        }
    }

    // ---- used by the stand-ins ----

    public void onAction(String name, Consumer<String> action) {
        actions.put(name, action);
    }

    /** Records a call; throws when the test scripted the method to fail. */
    public void enter(String method, Object... args) {
        String[] text = new String[args.length];
        for (int i = 0; i < args.length; ++i)
            text[i] = String.valueOf(args[i]);
        boolean fail;
        synchronized (this) {
            calls.computeIfAbsent(method, k -> new ArrayList<>()).add(text);
            fail = throwing.contains(method);
        }
        if (fail)
            throw new IllegalStateException("scripted failure of " + method);
    }

    public synchronized boolean hasAnswer(String method) {
        return answers.containsKey(method);
    }

    public synchronized String text(String method, String dflt) {
        String v = answers.get(method);
        return v == null ? dflt : v;
    }

    public int integer(String method, int dflt) {
        String v = text(method, null);
        return v == null ? dflt : Integer.parseInt(v.trim());
    }

    public long int64(String method, long dflt) {
        String v = text(method, null);
        return v == null ? dflt : Long.parseLong(v.trim());
    }

    public float real(String method, float dflt) {
        String v = text(method, null);
        return v == null ? dflt : Float.parseFloat(v.trim());
    }

    public boolean bool(String method, boolean dflt) {
        String v = text(method, null);
        return v == null ? dflt : Boolean.parseBoolean(v.trim());
    }

    /** Runs the work on a new Java thread of this stand-in, the way the device answers. */
    public Thread async(String name, Runnable work) {
        Thread t = new Thread(work, owner + ":" + name);
        t.setDaemon(true);
        synchronized (this) {
            threads.add(t);
        }
        t.start();
        return t;
    }
}
