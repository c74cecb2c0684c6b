package tavel.qorvin.vanu;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.RandomAccessFile;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Enumeration;
import java.util.List;
import java.util.zip.CRC32;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * First-run unpacking of the resources packed into the application (its "assets/" entries) into
 * the writable directory, under the native unpacker's limits: at most MAX_ENTRIES entries and
 * MAX_TOTAL_BYTES in all, no entry expanding more than MAX_EXPANSION_RATIO times, no symbolic
 * links, every file inside the destination and never written through a link there. The whole
 * archive is checked before anything is written; the data is held to each entry's size and CRC as
 * it is copied. A failed unpack removes what it created, logs why in one line and leaves the
 * progress at FAILED, which the splash reads as the end of the unpacking.
 */
public final class AssetUnpacker {
    private AssetUnpacker() {}

    public static final long MAX_ENTRIES = 20000;
    public static final long MAX_TOTAL_BYTES = 1L << 30;
    public static final long MAX_EXPANSION_RATIO = 1000;
    /** The progress of an unpack that failed. */
    public static final float FAILED = -1f;

    private static final String PREFIX = "assets/";
    private static final long PIECE = 4096;
    // Far above what MAX_ENTRIES entries with names of a few hundred bytes need.
    private static final long MAX_CENTRAL_BYTES = 64L << 20;

    /** Where the progress goes (percent, or FAILED). */
    public interface Progress {
        void set(float percent);
    }

    /** A refused archive, with the reason for the log. */
    private static final class Refused extends Exception {
        Refused(String why) {
            super(why);
        }
    }

    /**
     * Unpacks the "assets/" entries of `zipPath` into `dir`, raising the progress to each of
     * `steps` in turn; null on success, else the reason (the progress is then FAILED).
     */
    public static String unpack(String zipPath, String dir, float[] steps, Progress progress) {
        List<Path> created = new ArrayList<>();
        try {
            List<String> links = linkEntries(zipPath);
            if (!links.isEmpty()) throw new Refused("entry \"" + links.get(0) + "\": symbolic link");
            try (ZipFile zip = new ZipFile(zipPath)) {
                List<ZipEntry> entries = check(zip);
                Path root = new File(dir).getCanonicalFile().toPath();
                int done = 0;
                for (int s = 0; s < steps.length; ++s) {
                    int until = (int) ((long) entries.size() * (s + 1) / steps.length);
                    for (; done < until; ++done) extract(zip, entries.get(done), root, created);
                    progress.set(steps[s]);
                }
            }
            return null;
        } catch (Refused e) {
            return fail(zipPath, e.getMessage(), created, progress);
        } catch (Throwable e) {
            // Whatever stops the unpacking must still reach the splash, which waits for it.
            return fail(zipPath, "unreadable: " + e, created, progress);
        }
    }

    private static String fail(String zipPath, String why, List<Path> created, Progress progress) {
        try {
            // Deepest first: files, then the directories that held them.
            Collections.reverse(created);
            int removed = 0;
            for (Path p : created) {
                try {
                    if (Files.deleteIfExists(p)) ++removed;
                } catch (IOException e) {
                    // a directory something else filled meanwhile stays
                }
            }
            System.err.println("refused asset package " + zipPath + ": " + why + " (removed " + removed
                               + " of its files and directories)");
        } finally {
            progress.set(FAILED);
        }
        return why;
    }

    /** The entries to write, after checking the whole archive against the limits. */
    private static List<ZipEntry> check(ZipFile zip) throws Refused {
        if (zip.size() > MAX_ENTRIES) throw new Refused(zip.size() + " entries, more than " + MAX_ENTRIES);
        List<ZipEntry> files = new ArrayList<>();
        long total = 0;
        for (Enumeration<? extends ZipEntry> e = zip.entries(); e.hasMoreElements();) {
            ZipEntry entry = e.nextElement();
            String name = entry.getName();
            if (!name.startsWith(PREFIX)) continue;
            boolean directory = name.endsWith("/");
            if (name.equals(PREFIX)) continue;  // the directory itself
            String relative = name.substring(PREFIX.length(), name.length() - (directory ? 1 : 0));
            if (!isPlainRelativePath(relative)) throw new Refused("entry \"" + name + "\": name leaves the destination");
            if (directory) continue;
            long size = entry.getSize();
            long packed = entry.getCompressedSize();
            if (size < 0 || packed < 0) throw new Refused("entry \"" + name + "\": no declared size");
            if (size > MAX_TOTAL_BYTES || total + size > MAX_TOTAL_BYTES)
                throw new Refused("entry \"" + name + "\": " + size + " bytes would take the archive over "
                                  + MAX_TOTAL_BYTES + " bytes");
            total += size;
            if (size > PIECE && size / MAX_EXPANSION_RATIO > packed)
                throw new Refused("entry \"" + name + "\": " + size + " bytes from " + packed + " packed, more than "
                                  + MAX_EXPANSION_RATIO + " times");
            files.add(entry);
        }
        return files;
    }

    /** Not empty, not absolute, no "." or ".." or empty component, no backslash, ':' or control character. */
    static boolean isPlainRelativePath(String name) {
        if (name.isEmpty() || name.startsWith("/")) return false;
        for (int i = 0; i < name.length(); ++i) {
            char c = name.charAt(i);
            if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
        }
        for (String part : name.split("/", -1)) {
            if (part.isEmpty() || part.equals(".") || part.equals("..")) return false;
        }
        return true;
    }

    private static void extract(ZipFile zip, ZipEntry entry, Path root, List<Path> created) throws Exception {
        String relative = entry.getName().substring(PREFIX.length());
        Path target = root;
        String[] parts = relative.split("/");
        for (int i = 0; i < parts.length - 1; ++i) {
            target = target.resolve(parts[i]);
            if (Files.isDirectory(target, LinkOption.NOFOLLOW_LINKS)) continue;
            if (Files.exists(target, LinkOption.NOFOLLOW_LINKS))
                throw new Refused("entry \"" + entry.getName() + "\": goes through a file or link in the destination");
            Files.createDirectory(target);
            created.add(target);
        }
        target = target.resolve(parts[parts.length - 1]);
        if (Files.isDirectory(target, LinkOption.NOFOLLOW_LINKS))
            throw new Refused("entry \"" + entry.getName() + "\": a directory is in its place");
        boolean existed = Files.exists(target, LinkOption.NOFOLLOW_LINKS);
        // Written beside its place and moved there once complete: the move replaces a link
        // rather than writing through it, and a failed entry leaves the file that was there.
        Path part = Files.createTempFile(target.getParent(), target.getFileName().toString(), ".part");
        try {
            long size = entry.getSize();
            long written = 0;
            CRC32 crc = new CRC32();
            byte[] buffer = new byte[(int) PIECE];
            try (InputStream in = zip.getInputStream(entry); OutputStream out = Files.newOutputStream(part)) {
                for (int n; (n = in.read(buffer)) > 0;) {
                    written += n;
                    if (written > size)
                        throw new Refused("entry \"" + entry.getName() + "\": more than its declared " + size + " bytes");
                    crc.update(buffer, 0, n);
                    out.write(buffer, 0, n);
                }
            }
            if (written != size)
                throw new Refused("entry \"" + entry.getName() + "\": " + written + " bytes instead of its declared " + size);
            if (crc.getValue() != entry.getCrc()) throw new Refused("entry \"" + entry.getName() + "\": CRC mismatch");
            Files.setPosixFilePermissions(part, PosixFilePermissions.fromString("rw-r--r--"));
            Files.move(part, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(part);
        }
        if (!existed) created.add(target);
    }

    // ---- the central directory, for what ZipEntry does not tell: the Unix file type ----

    private static long little(byte[] b, int at, int bytes) {
        long v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | (b[at + i] & 0xFF);
        return v;
    }

    private static byte[] read(RandomAccessFile f, long at, int length) throws IOException {
        if (at < 0 || length < 0 || at + length > f.length()) throw new IOException("central directory out of the file");
        byte[] b = new byte[length];
        f.seek(at);
        f.readFully(b);
        return b;
    }

    /** The names of the "assets/" entries whose Unix attributes mark them as symbolic links. */
    private static List<String> linkEntries(String zipPath) throws IOException {
        List<String> links = new ArrayList<>();
        try (RandomAccessFile f = new RandomAccessFile(zipPath, "r")) {
            long length = f.length();
            int tail = (int) Math.min(length, 22 + 0xFFFF);
            byte[] end = read(f, length - tail, tail);
            int eocd = -1;
            for (int i = tail - 22; i >= 0; --i) {
                if (little(end, i, 4) == 0x06054b50L) {
                    eocd = i;
                    break;
                }
            }
            if (eocd < 0) throw new IOException("no end of central directory");
            long count = little(end, eocd + 10, 2);
            long size = little(end, eocd + 12, 4);
            long offset = little(end, eocd + 16, 4);
            if (count == 0xFFFF || size == 0xFFFFFFFFL || offset == 0xFFFFFFFFL) {
                // Zip64: the locator just before points at the Zip64 end record.
                if (eocd < 20 || little(end, eocd - 20, 4) != 0x07064b50L) throw new IOException("no Zip64 locator");
                byte[] record = read(f, little(end, eocd - 20 + 8, 8), 56);
                if (little(record, 0, 4) != 0x06064b50L) throw new IOException("no Zip64 end record");
                count = little(record, 32, 8);
                size = little(record, 40, 8);
                offset = little(record, 48, 8);
            }
            if (count > MAX_ENTRIES) return links;  // refused by the count
            if (size > MAX_CENTRAL_BYTES) throw new IOException("central directory of " + size + " bytes");
            byte[] central = read(f, offset, (int) size);
            int at = 0;
            for (long i = 0; i < count; ++i) {
                if (at + 46 > central.length || little(central, at, 4) != 0x02014b50L)
                    throw new IOException("damaged central directory");
                int host = (int) (little(central, at + 4, 2) >> 8);
                int nameLength = (int) little(central, at + 28, 2);
                int extraLength = (int) little(central, at + 30, 2);
                int commentLength = (int) little(central, at + 32, 2);
                long mode = little(central, at + 38, 4) >>> 16;
                if (at + 46 + nameLength > central.length) throw new IOException("damaged central directory");
                String name = new String(central, at + 46, nameLength, StandardCharsets.UTF_8);
                if ((host == 3 || host == 19) && (mode & 0170000) == 0120000 && name.startsWith(PREFIX)) links.add(name);
                at += 46 + nameLength + extraLength + commentLength;
            }
        }
        return links;
    }
}
