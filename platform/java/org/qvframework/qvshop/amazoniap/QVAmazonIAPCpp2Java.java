package org.qvframework.qvshop.amazoniap;

import felthaven.standin.KeptRecords;
import felthaven.standin.Script;

import java.io.File;
import java.security.SecureRandom;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in of the Amazon purchasing bridge. The receipt database it names ("getShopDBPath", by
 * default amazon_iap.db in the stand-ins' data directory) holds the PRODUCT table; this JDK has no
 * SQLite driver, so the test that uses the shop creates the table in that file. The store numbers
 * its purchases on and keeps the ones still pending in amazon-store.txt in the device's folder, so
 * the app started again never gets an earlier purchase's request id; the ids also carry the store's
 * own id, drawn at random for a fresh device folder, so no two devices give the same one.
 * Scripted answers: "listProduct" and its companions as in the Google Play stand-in;
 * "purchase": "pay" (default), "refuse" (code "purchaseCode", default -7), "twice", "sync",
 * "emptyToken" (paid, without a purchase token) or "never" (pending until "answerPurchase").
 * Actions: "answerPurchase" ("" pays, "refuse" refuses the oldest pending purchase), "forget" (the
 * pending purchases; the numbers go on), "erase" (the store as a fresh device folder has it: nothing
 * kept, a new store id, the numbers from the start).
 */
public final class QVAmazonIAPCpp2Java {
    public static final String PATH = "org/qvframework/qvshop/amazoniap/QVAmazonIAPCpp2Java";
    private static final Script S = Script.get(PATH);
    private static final QVAmazonIAPCpp2Java INSTANCE = new QVAmazonIAPCpp2Java();
    private static final ArrayDeque<String> PENDING = new ArrayDeque<>(); // under PENDING, as the rest
    private static final KeptRecords KEPT = new KeptRecords("amazon-store.txt");
    private static int lastOrder;
    private static String storeId;

    static {
        load();
        S.onAction("answerPurchase", arg -> {
            String p;
            synchronized (PENDING) {
                p = PENDING.poll();
                keep();
            }
            if (p == null)
                throw new IllegalStateException("no purchase is pending");
            if ("refuse".equals(arg)) {
                S.async("purchase", () -> QVAmazonIAPJava2Cpp.OnPurchaseFinished(-7, "", "", ""));
                return;
            }
            String[] paid = pay(true);
            S.async("purchase", () -> QVAmazonIAPJava2Cpp.OnPurchaseFinished(0, paid[0], paid[1], paid[2]));
        });
        S.onAction("forget", arg -> {
            synchronized (PENDING) {
                PENDING.clear();
                keep();
            }
        });
        S.onAction("erase", arg -> {
            synchronized (PENDING) {
                PENDING.clear();
                lastOrder = 0;
                storeId = newStoreId();
                keep();
            }
        });
    }

    /** What the store kept before the app was started again. */
    private static void load() {
        synchronized (PENDING) {
            for (String[] r : KEPT.read()) {
                if (r.length == 2 && "order".equals(r[0])) {
                    try {
                        lastOrder = Math.max(lastOrder, Integer.parseInt(r[1]));
                    } catch (NumberFormatException e) {
                        System.err.println("amazon stand-in: an order number that does not read is skipped");
                    }
                } else if (r.length == 2 && "store".equals(r[0]) && !r[1].isEmpty()) {
                    storeId = r[1];
                } else if (r.length == 2 && "pending".equals(r[0])) {
                    PENDING.add(r[1]);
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

    /** Under PENDING, after every change. */
    private static void keep() {
        List<String[]> records = new ArrayList<>();
        records.add(new String[] {"store", storeId});
        records.add(new String[] {"order", Integer.toString(lastOrder)});
        for (String p : PENDING)
            records.add(new String[] {"pending", p});
        KEPT.write(records);
    }

    private QVAmazonIAPCpp2Java() {}

    public static Object getCpp2JavaObject() {
        return INSTANCE;
    }

    public static String getShopDBPath() {
        S.enter("getShopDBPath");
        String dir = System.getProperty("felthaven.datadir", System.getProperty("java.io.tmpdir"));
        return S.text("getShopDBPath", new File(dir, "amazon_iap.db").getPath());
    }

    private static String[] pay(boolean withToken) {
        synchronized (PENDING) {
            String n = storeId + "-" + ++lastOrder;
            keep();
            return new String[] {"amzreq-SECRET-" + n, withToken ? "amztok-SECRET-" + n : "", "amzuser-SECRET"};
        }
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
                details.add("{\"sku\":\"" + id + "\",\"price\":\"amz-" + id + "\"}");
            }
        }
        int code = S.integer("listProductCode", 0);
        String[] idArr = ids.toArray(new String[0]);
        String[] detArr = details.toArray(new String[0]);
        Runnable r = () -> QVAmazonIAPJava2Cpp.OnListProductFinished(code, idArr, detArr);
        if ("sync".equals(mode))
            r.run();
        else
            S.async("listProduct", r);
    }

    public void purchase(String productId) {
        String mode = S.text("purchase", "pay");
        // A pending purchase is held before the call is counted: a test that saw the call may
        // answer it at once.
        if ("never".equals(mode)) {
            synchronized (PENDING) {
                PENDING.add(productId);
                keep();
            }
        }
        try {
            S.enter("purchase", productId);
        } catch (RuntimeException e) {
            if ("never".equals(mode)) {
                synchronized (PENDING) {
                    if (PENDING.removeLastOccurrence(productId))
                        keep();
                }
            }
            throw e;
        }
        switch (mode) {
        case "never":
            return;
        case "refuse": {
            int code = S.integer("purchaseCode", -7);
            S.async("purchase", () -> QVAmazonIAPJava2Cpp.OnPurchaseFinished(code, "", "", ""));
            return;
        }
        default:
            break;
        }
        String[] paid = pay(!"emptyToken".equals(mode));
        Runnable r = () -> QVAmazonIAPJava2Cpp.OnPurchaseFinished(0, paid[0], paid[1], paid[2]);
        if ("sync".equals(mode))
            r.run();
        else if ("twice".equals(mode))
            S.async("purchase", () -> {
                r.run();
                r.run();
            });
        else
            S.async("purchase", r);
    }

    public void listPurchased() {
        S.enter("listPurchased");
    }

    public void consume(String purchaseData) {
        S.enter("consume", purchaseData);
    }
}
