package tavel.qorvin.vanu;

/**
 * The deterministic text metrics shared with the engine: code points from U+2E80 up are one font
 * size wide, all others half; "\n" breaks; with a width, lines wrap greedily between characters.
 */
final class TextMetrics {
    private TextMetrics() {}

    static int lines(String text, float size, int width) {
        if (text == null) return 0;
        int lines = 1;
        float line = 0;
        for (int i = 0; i < text.length();) {
            int cp = text.codePointAt(i);
            i += Character.charCount(cp);
            if (cp == '\n') {
                ++lines;
                line = 0;
                continue;
            }
            float w = cp >= 0x2E80 ? size : size / 2;
            if (width > 0 && line > 0 && line + w > width) {
                ++lines;
                line = 0;
            }
            line += w;
        }
        return lines;
    }
}
