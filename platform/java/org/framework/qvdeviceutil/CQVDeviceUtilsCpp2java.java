package org.framework.qvdeviceutil;

import felthaven.standin.KeptRecords;
import felthaven.standin.Script;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.SecureRandom;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Device stand-in. Answers come from the script (by method name) or the defaults below. Alert views
 * stay pending until a test answers them ("answerAlert" with the button index, or an answer set for
 * "CreateAlertView" to press that button at once); the button comes back on a Java thread. The
 * device's ids (open UDID, Android id, device id, MAC address) are its own: made at random the
 * first time a device folder is asked and kept there in device-ids.txt, so a fresh folder is
 * another device and a kept one the same device.
 */
public final class CQVDeviceUtilsCpp2java {
    public static final String PATH = "org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java";
    private static final Script S = Script.get(PATH);
    private static final ArrayDeque<Integer> PENDING_ALERTS = new ArrayDeque<>();

    static {
        // "<button>": presses that button on the oldest pending alert view.
        S.onAction("answerAlert", arg -> {
            Integer handler;
            synchronized (PENDING_ALERTS) {
                handler = PENDING_ALERTS.poll();
            }
            if (handler == null)
                throw new IllegalStateException("no alert view is open");
            answer(handler, Integer.parseInt(arg.trim()));
        });
        // "<handler>,<button>": a callback with any handler value, as a misbehaving Java side sends it.
        S.onAction("answerRaw", arg -> {
            String[] p = arg.split(",");
            answer(Integer.parseInt(p[0].trim()), Integer.parseInt(p[1].trim()));
        });
    }

    private CQVDeviceUtilsCpp2java() {}

    private static void answer(int handler, int button) {
        S.async("alert", () -> CQVDeviceUtilsJava2Cpp.OnAlertViewEvent(handler, button));
    }

    private static final String IDS_FILE = "device-ids.txt";
    private static final String[] ID_NAMES = {"open_udid", "android_id", "device_id", "mac_address"};
    private static final SecureRandom RANDOM = new SecureRandom();
    private static final Object IDS_LOCK = new Object();
    private static String idsRoot; // under IDS_LOCK: the folder the ids below are kept in
    private static Map<String, String> ids;

    private static String root() {
        return S.text("dataDir", System.getProperty("felthaven.datadir", System.getProperty("java.io.tmpdir")));
    }

    private static String hex(int bytes) {
        byte[] b = new byte[bytes];
        RANDOM.nextBytes(b);
        StringBuilder out = new StringBuilder();
        for (byte x : b)
            out.append(String.format("%02x", x & 0xff));
        return out.toString();
    }

    private static String made(String name) {
        switch (name) {
        case "open_udid": return hex(20);
        case "android_id": return hex(8);
        case "device_id": {
            StringBuilder digits = new StringBuilder();
            for (int i = 0; i < 15; ++i)
                digits.append((char) ('0' + RANDOM.nextInt(10)));
            return digits.toString();
        }
        default: {
            // A locally administered unicast address, as a device that hides its own gives.
            String h = hex(6);
            int first = (Integer.parseInt(h.substring(0, 2), 16) & 0xfc) | 0x02;
            StringBuilder mac = new StringBuilder(String.format("%02X", first));
            for (int i = 2; i < 12; i += 2)
                mac.append(':').append(h.substring(i, i + 2).toUpperCase());
            return mac.toString();
        }
        }
    }

    /** The device's id of that name, from its folder; those the folder does not hold yet are made and kept. */
    private static String deviceId(String name) {
        synchronized (IDS_LOCK) {
            String root = root();
            if (ids == null || !root.equals(idsRoot)) {
                KeptRecords kept = new KeptRecords(new File(root), IDS_FILE);
                Map<String, String> read = new LinkedHashMap<>();
                for (String[] r : kept.read())
                    if (r.length == 2 && !r[1].isEmpty())
                        read.put(r[0], r[1]);
                boolean missing = false;
                for (String n : ID_NAMES)
                    if (!read.containsKey(n)) {
                        read.put(n, made(n));
                        missing = true;
                    }
                if (missing) {
                    List<String[]> records = new ArrayList<>();
                    for (Map.Entry<String, String> e : read.entrySet())
                        records.add(new String[] {e.getKey(), e.getValue()});
                    kept.write(records);
                }
                ids = read;
                idsRoot = root;
            }
            return ids.get(name);
        }
    }

    private static final Set<PosixFilePermission> OWNER_ONLY = PosixFilePermissions.fromString("rwx------");

    /** The app's own folders are the app's alone (0700), as the device keeps them. */
    private static File dataDir(String sub) {
        String root = root();
        File d = new File(root, sub);
        try {
            Files.createDirectories(d.toPath(), PosixFilePermissions.asFileAttribute(OWNER_ONLY));
            // Also those an earlier run made with the default mode, up to the root.
            for (Path p = d.toPath(); p != null && !p.equals(Paths.get(root)); p = p.getParent())
                Files.setPosixFilePermissions(p, OWNER_ONLY);
        } catch (IOException e) {
            System.err.println("device stand-in: cannot make " + d + ": " + e.getClass().getSimpleName());
        }
        return d;
    }

    public static void Vibrate() { S.enter("Vibrate"); }
    public static void OpenUrl(String url) { S.enter("OpenUrl", url); }

    public static String GetDeviceID() { S.enter("GetDeviceID"); return S.hasAnswer("GetDeviceID") ? S.text("GetDeviceID", "") : deviceId("device_id"); }
    public static String GetMACAddress() { S.enter("GetMACAddress"); return S.hasAnswer("GetMACAddress") ? S.text("GetMACAddress", "") : deviceId("mac_address"); }
    public static String GetDeviceModel() { S.enter("GetDeviceModel"); return S.text("GetDeviceModel", "Felthaven Stand-in"); }
    public static String GetOSVersion() { S.enter("GetOSVersion"); return S.text("GetOSVersion", "4.1.2"); }
    public static String GetDeviceName() { S.enter("GetDeviceName"); return S.text("GetDeviceName", "Stand-in Device"); }
    public static String GetAppVersion() { S.enter("GetAppVersion"); return S.text("GetAppVersion", "1.0.0"); }

    public static String GetCurrentDateAndTime() {
        S.enter("GetCurrentDateAndTime");
        return S.text("GetCurrentDateAndTime", LocalDateTime.now().format(DateTimeFormatter.ofPattern("yyyy-MM-dd HH:mm:ss")));
    }

    public static int GetNetworkStatus() { S.enter("GetNetworkStatus"); return S.integer("GetNetworkStatus", 1); }
    public static int GetDeviceOrientation() { S.enter("GetDeviceOrientation"); return S.integer("GetDeviceOrientation", 1); }
    public static boolean IsSMSAvailable() { S.enter("IsSMSAvailable"); return S.bool("IsSMSAvailable", false); }
    public static boolean IsEmailAvailable() { S.enter("IsEmailAvailable"); return S.bool("IsEmailAvailable", true); }
    public static boolean IsCameraAvailable() { S.enter("IsCameraAvailable"); return S.bool("IsCameraAvailable", true); }
    public static boolean IsPhoneAvailable() { S.enter("IsPhoneAvailable"); return S.bool("IsPhoneAvailable", false); }
    public static float GetDiskSpace() { S.enter("GetDiskSpace"); return S.real("GetDiskSpace", 2048.5f); }
    public static float GetCurrentBettery() { S.enter("GetCurrentBettery"); return S.real("GetCurrentBettery", 0.75f); }

    public static String GetCacheDirectory() {
        S.enter("GetCacheDirectory");
        return S.hasAnswer("GetCacheDirectory") ? S.text("GetCacheDirectory", "") : dataDir("cache").getPath();
    }

    public static String GetDocumentDirectory() {
        S.enter("GetDocumentDirectory");
        return S.hasAnswer("GetDocumentDirectory") ? S.text("GetDocumentDirectory", "") : dataDir("files").getPath();
    }

    public static String GetExternalDirectory(int kind) {
        S.enter("GetExternalDirectory", kind);
        return S.hasAnswer("GetExternalDirectory") ? S.text("GetExternalDirectory", "") : dataDir("external/" + kind).getPath();
    }

    /** Whether assets/<folder>/<file> exists under the asset root; nothing outside the root is looked at. */
    public static boolean IsResourceExisted(String file, String folder) {
        S.enter("IsResourceExisted", file, folder);
        if (S.hasAnswer("IsResourceExisted"))
            return S.bool("IsResourceExisted", false);
        String rootPath = S.text("assetRoot", System.getProperty("felthaven.assets", "assets"));
        try {
            File root = new File(rootPath).getCanonicalFile();
            File dir = folder == null || folder.isEmpty() ? root : new File(root, folder);
            File f = new File(dir, file).getCanonicalFile();
            return f.toPath().startsWith(root.toPath()) && f.isFile();
        } catch (IOException e) {
            return false;
        }
    }

    public static String GetPackageName() { S.enter("GetPackageName"); return S.text("GetPackageName", "com.velmaris.blackjack"); }
    public static boolean IsOpenUDIDInited() { S.enter("IsOpenUDIDInited"); return S.bool("IsOpenUDIDInited", true); }
    public static String GetOpenUDID() { S.enter("GetOpenUDID"); return S.hasAnswer("GetOpenUDID") ? S.text("GetOpenUDID", "") : deviceId("open_udid"); }
    public static String GetAndroidID() { S.enter("GetAndroidID"); return S.hasAnswer("GetAndroidID") ? S.text("GetAndroidID", "") : deviceId("android_id"); }

    public static void CreateAlertView(String title, String message, String button1, String button2, String button3, int handler) {
        S.enter("CreateAlertView", title, message, button1, button2, button3, handler);
        if (S.hasAnswer("CreateAlertView")) {
            answer(handler, S.integer("CreateAlertView", 0));
            return;
        }
        synchronized (PENDING_ALERTS) {
            PENDING_ALERTS.add(handler);
        }
    }

    /** Drops alert views nobody answered (between tests). */
    public static void forgetAlerts() {
        synchronized (PENDING_ALERTS) {
            PENDING_ALERTS.clear();
        }
    }
}
