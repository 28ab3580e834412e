package org.qvframework.qvshop.googleplay;

import felthaven.standin.KeptRecords;
import felthaven.standin.Script;

import java.security.SecureRandom;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Stand-in of the Google Play billing bridge object. The store keeps the purchases that were paid
 * and not consumed, and the purchases still pending, and numbers its orders on: all of it in
 * googleplay-store.txt in the device's folder, so that the app started again finds them and a new
 * order never takes an earlier one's id. Its order ids also carry the store's own id, drawn at
 * random for a fresh device folder, so no two devices give the same order id, as Google's never
 * do. Scripted answers (by method name):
 * <ul>
 * <li>"listProduct": "async" (default), "sync" (answer inside the call) or "never";
 * "listProductDetails": lines "id=details" answered instead of a price per asked id;
 * "listProductExtraIds": ids appended to the id array only (arrays of different lengths);
 * "listProductCode": the result code (default 0).</li>
 * <li>"purchase": "pay" (default), "refuse" (code "purchaseCode", default 0), "twice", "sync", "never"
 * (pending until the action "answerPurchase").</li>
 * <li>"listPurchased": "async" (default), "sync", "fail" (code 0) or "never";
 * "listPurchasedExtraData" true: one more purchase-data element than signatures.</li>
 * <li>"consume": "async" (default), "sync", "other" (first an answer for other data) or "never";
 * "consumeCode": the result for owned data (default 1); data the store does not hold gets 0.</li>
 * </ul>
 * Actions: "answerPurchase" ("" pays, "refuse" refuses the oldest pending purchase), "own" (a paid,
 * unconsumed purchase of that product), "reportOwned" (records "owned" with the count), "forget"
 * (the pending and unconsumed purchases; the order numbers go on), "erase" (the store as a fresh
 * device folder has it: nothing kept, a new store id, the numbers from the start).
 */
public final class QVShopGooglePlayCpp2Java {
    public static final String PATH = "org/qvframework/qvshop/googleplay/QVShopGooglePlayCpp2Java";
    private static final Script S = Script.get(PATH);
    private static final QVShopGooglePlayCpp2Java INSTANCE = new QVShopGooglePlayCpp2Java();
    private static final Object LOCK = new Object();
    private static final ArrayDeque<String[]> PENDING = new ArrayDeque<>();
    private static final Map<String, String> OWNED = new LinkedHashMap<>();
    private static final KeptRecords KEPT = new KeptRecords("googleplay-store.txt");
    private static int lastOrder; // under LOCK
    private static String storeId; // under LOCK

    static {
        load();
        S.onAction("answerPurchase", arg -> {
            String[] p;
            synchronized (LOCK) {
                p = PENDING.poll();
                keep();
            }
            if (p == null)
                throw new IllegalStateException("no purchase is pending");
            if ("refuse".equals(arg)) {
                S.async("purchase", () -> QVShopGooglePlayJava2Cpp.OnPurchaseFinished(0, "", ""));
                return;
            }
            String[] bought = buy(p[0], p[1]);
            S.async("purchase", () -> QVShopGooglePlayJava2Cpp.OnPurchaseFinished(1, bought[0], bought[1]));
        });
        S.onAction("own", productId -> buy(productId, "earlier"));
        S.onAction("reportOwned", arg -> {
            int n;
            synchronized (LOCK) {
                n = OWNED.size();
            }
            S.enter("owned", n);
        });
        S.onAction("forget", arg -> {
            synchronized (LOCK) {
                PENDING.clear();
                OWNED.clear();
                keep();
            }
        });
        S.onAction("erase", arg -> {
            synchronized (LOCK) {
                PENDING.clear();
                OWNED.clear();
                lastOrder = 0;
                storeId = newStoreId();
                keep();
            }
        });
    }

    /** What the store kept before the app was started again. */
    private static void load() {
        synchronized (LOCK) {
            for (String[] r : KEPT.read()) {
                if (r.length == 2 && "order".equals(r[0])) {
                    try {
                        lastOrder = Math.max(lastOrder, Integer.parseInt(r[1]));
                    } catch (NumberFormatException e) {
                        System.err.println("google play stand-in: an order number that does not read is skipped");
                    }
                } else if (r.length == 2 && "store".equals(r[0]) && !r[1].isEmpty()) {
                    storeId = r[1];
                } else if (r.length == 3 && "owned".equals(r[0])) {
                    OWNED.put(r[1], r[2]);
                } else if (r.length == 3 && "pending".equals(r[0])) {
                    PENDING.add(new String[] {r[1], r[2]});
                }
            }
            if (storeId == null) {
                storeId = newStoreId();
                keep();
            }
        }
    }

    private static String newStoreId() {
        byte[] b = new byte[6];
        new SecureRandom().nextBytes(b);
        StringBuilder id = new StringBuilder();
        for (byte x : b)
            id.append(String.format("%02x", x & 0xff));
        return id.toString();
    }

    /** Under LOCK, after every change. */
    private static void keep() {
        List<String[]> records = new ArrayList<>();
        records.add(new String[] {"store", storeId});
        records.add(new String[] {"order", Integer.toString(lastOrder)});
        for (Map.Entry<String, String> e : OWNED.entrySet())
            records.add(new String[] {"owned", e.getKey(), e.getValue()});
        for (String[] p : PENDING)
            records.add(new String[] {"pending", p[0], p[1]});
        KEPT.write(records);
    }

    private QVShopGooglePlayCpp2Java() {}

    public static Object getCpp2JavaObject() {
        return INSTANCE;
    }

    /** Takes the payment: the store now holds the purchase until it is consumed. */
    private static String[] buy(String productId, String payload) {
        synchronized (LOCK) {
            String n = storeId + "-" + ++lastOrder;
            String data = "{\"orderId\":\"GPA.SECRET-" + n + "\",\"productId\":\"" + productId
                    + "\",\"developerPayload\":\"" + payload + "\",\"purchaseToken\":\"ptok-SECRET-" + n + "\"}";
            String sig = "SIG-SECRET-" + n;
            OWNED.put(data, sig);
            keep();
            return new String[] {data, sig};
        }
    }

    private static void answer(String name, String mode, Runnable r) {
        if ("sync".equals(mode))
            r.run();
        else
            S.async(name, r);
    }

    public void listProduct(String[] productIds) {
        S.enter("listProduct", String.join(",", productIds));
        String mode = S.text("listProduct", "async");
        if ("never".equals(mode))
            return;
        List<String> ids = new ArrayList<>();
        List<String> details = new ArrayList<>();
        if (S.hasAnswer("listProductDetails")) {
            for (String line : S.text("listProductDetails", "").split("\n")) {
                int eq = line.indexOf('=');
                if (eq <= 0)
                    continue;
                ids.add(line.substring(0, eq));
                details.add(line.substring(eq + 1));
            }
        } else {
            for (String id : productIds) {
                ids.add(id);
                details.add("{\"productId\":\"" + id + "\",\"price\":\"store-" + id + "\"}");
            }
        }
        for (String extra : S.text("listProductExtraIds", "").split(","))
            if (!extra.isEmpty())
                ids.add(extra);
        int code = S.integer("listProductCode", 0);
        String[] idArr = ids.toArray(new String[0]);
        String[] detArr = details.toArray(new String[0]);
        answer("listProduct", mode, () -> QVShopGooglePlayJava2Cpp.OnListProductFinished(code, idArr, detArr));
    }

    public void purchase(String productId, String payload) {
        String mode = S.text("purchase", "pay");
        // A pending purchase is held before the call is counted: a test that saw the call may
        // answer it at once.
        String[] pending = {productId, payload};
        if ("never".equals(mode)) {
            synchronized (LOCK) {
                PENDING.add(pending);
                keep();
            }
        }
        try {
            S.enter("purchase", productId, payload);
        } catch (RuntimeException e) {
            synchronized (LOCK) {
                if (PENDING.remove(pending))
                    keep();
            }
            throw e;
        }
        switch (mode) {
        case "never":
            return;
        case "refuse": {
            int code = S.integer("purchaseCode", 0);
            S.async("purchase", () -> QVShopGooglePlayJava2Cpp.OnPurchaseFinished(code, "", ""));
            return;
        }
        default:
            break;
        }
        String[] bought = buy(productId, payload);
        if ("twice".equals(mode)) {
            S.async("purchase", () -> {
                QVShopGooglePlayJava2Cpp.OnPurchaseFinished(1, bought[0], bought[1]);
                QVShopGooglePlayJava2Cpp.OnPurchaseFinished(1, bought[0], bought[1]);
            });
            return;
        }
        answer("purchase", mode, () -> QVShopGooglePlayJava2Cpp.OnPurchaseFinished(1, bought[0], bought[1]));
    }

    public void listPurchased() {
        S.enter("listPurchased");
        String mode = S.text("listPurchased", "async");
        if ("never".equals(mode))
            return;
        List<String> data = new ArrayList<>();
        List<String> sigs = new ArrayList<>();
        synchronized (LOCK) {
            for (Map.Entry<String, String> e : OWNED.entrySet()) {
                data.add(e.getKey());
                sigs.add(e.getValue());
            }
        }
        if (S.bool("listPurchasedExtraData", false))
            data.add("{\"orderId\":\"GPA.SECRET-unpaired\"}");
        int code = "fail".equals(mode) ? 0 : 1;
        String[] d = data.toArray(new String[0]);
        String[] s = sigs.toArray(new String[0]);
        answer("listPurchased", mode, () -> QVShopGooglePlayJava2Cpp.OnListPurchasedFinished(code, d, s));
    }

    public void consume(String purchaseData) {
        S.enter("consume", purchaseData);
        String mode = S.text("consume", "async");
        if ("never".equals(mode))
            return;
        int code;
        synchronized (LOCK) {
            code = OWNED.containsKey(purchaseData) ? S.integer("consumeCode", 1) : 0;
            if (code >= 1) {
                OWNED.remove(purchaseData);
                keep();
            }
        }
        final int c = code;
        if ("other".equals(mode)) {
            S.async("consume", () -> {
                QVShopGooglePlayJava2Cpp.OnConsumeFinished(1, "{\"orderId\":\"GPA.other\"}");
                QVShopGooglePlayJava2Cpp.OnConsumeFinished(c, purchaseData);
            });
            return;
        }
        answer("consume", mode, () -> QVShopGooglePlayJava2Cpp.OnConsumeFinished(c, purchaseData));
    }
}
