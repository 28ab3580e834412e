package felthaven.standin;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.List;

/**
 * What a stand-in keeps where the app, started again, finds it, as a store keeps its own records on
 * the device: one file in the stand-ins' data folder (the device's folder the harness names with
 * "felthaven.datadir"), one record a line, its fields apart by tabs. The file is the device's alone
 * (0600) and is written whole: a new file takes the old one's place.
 */
public final class KeptRecords {
    private final File file;

    public KeptRecords(String name) {
        this(new File(System.getProperty("felthaven.datadir", System.getProperty("java.io.tmpdir"))), name);
    }

    /** A file of this name in another folder of the device's. */
    public KeptRecords(File dir, String name) {
        file = new File(dir, name);
    }

    /** The records as last written; none when nothing was kept yet. */
    public List<String[]> read() {
        List<String[]> records = new ArrayList<>();
        if (!file.isFile())
            return records;
        try {
            for (String line : Files.readAllLines(file.toPath(), StandardCharsets.UTF_8)) {
                if (line.isEmpty())
                    continue;
                String[] fields = line.split("\t", -1);
                for (int i = 0; i < fields.length; ++i)
                    fields[i] = unescape(fields[i]);
                records.add(fields);
            }
        } catch (IOException e) {
            System.err.println("stand-in: cannot read " + file + ": " + e.getClass().getSimpleName());
        }
        return records;
    }

    public void write(List<String[]> records) {
        StringBuilder text = new StringBuilder();
        for (String[] fields : records) {
            for (int i = 0; i < fields.length; ++i) {
                if (i > 0)
                    text.append('\t');
                text.append(escape(fields[i]));
            }
            text.append('\n');
        }
        Path target = file.toPath();
        Path next = new File(file.getPath() + ".new").toPath();
        try {
            Files.createDirectories(target.getParent());
            Files.deleteIfExists(next);
            Files.createFile(next, PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rw-------")));
            Files.write(next, text.toString().getBytes(StandardCharsets.UTF_8));
            Files.move(next, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            System.err.println("stand-in: cannot keep " + file + ": " + e.getClass().getSimpleName());
        }
    }

    private static String escape(String s) {
        StringBuilder out = new StringBuilder(s.length());
        for (char c : s.toCharArray()) {
            switch (c) {
            case '\\': out.append("\\\\"); break;
            case '\t': out.append("\\t"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            default: out.append(c);
            }
        }
        return out.toString();
    }

    private static String unescape(String s) {
        StringBuilder out = new StringBuilder(s.length());
        for (int i = 0; i < s.length(); ++i) {
            char c = s.charAt(i);
            if (c != '\\' || i + 1 == s.length()) {
                out.append(c);
                continue;
            }
            char n = s.charAt(++i);
            out.append(n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n);
        }
        return out.toString();
    }
}
