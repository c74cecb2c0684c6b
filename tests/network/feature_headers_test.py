"""The feature-header generator (scripts/feature-headers.py) on small files of its own.

    feature_headers_test.py SCRIPT FIXTURE_DIR CXX

The header made from each fixture matches the expected one and the fixture compiles against it
(so the declarations match the definitions); a definition it cannot read fails with its file and
line and writes nothing; an unchanged declaration set leaves the header's file as it was.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT, FIXTURES, CXX = sys.argv[1:4]
del sys.argv[1:4]


def generate(kind, source, header):
    return subprocess.run([sys.executable, SCRIPT, "--kind", kind, source, header],
                          capture_output=True, text=True)


class FeatureHeaders(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="feature-headers-")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_header_from_definitions_compiles_with_them(self):
        for kind, stem in (("responses", "SampleResponses"), ("requests", "SampleRequests")):
            with self.subTest(stem):
                source = os.path.join(self.dir, stem + ".cc")
                shutil.copy(os.path.join(FIXTURES, stem + ".cc"), source)
                header = os.path.join(self.dir, stem + ".h")
                run = generate(kind, source, header)
                self.assertEqual(run.returncode, 0, run.stderr)
                with open(header, encoding="utf-8") as made, \
                        open(os.path.join(FIXTURES, "expected", stem + ".h"), encoding="utf-8") as expected:
                    self.assertEqual(made.read(), expected.read())
                build = subprocess.run([CXX, "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra", "-Werror",
                                        "-Woverloaded-virtual", source], capture_output=True, text=True)
                self.assertEqual(build.returncode, 0, build.stderr)

    # (kind, the file's text, the line the error names, a part of its message)
    MALFORMED = [
        ("responses", "void SampleResponses::onA(PacketA* m) {}\nvoid SampleResponses::onB(Widget* w) {}\n",
         2, "does not know how to declare the type 'Widget'"),
        ("responses", "void SampleResponses::onA(PacketA m) {}\n", 1, "type 'PacketA'"),
        ("responses", "\nvoid SampleResponses::onA(PacketA* m,\n    int a\n{\n}\n", 2, "does not close"),
        ("responses", "void SampleResponses::onA(PacketA* m) const {}\n", 1, "found 'const {}'"),
        ("responses", "void SampleResponses::onA(PacketA* m);\n", 1, "expected the body of onA"),
        ("requests", "int SampleRequests::sendA(int a = 1) {\n    return a;\n}\n", 1, "default argument"),
        ("responses", "namespace {\n    void SampleResponses::onA(PacketA* m) {}\n}\n", 2, "starts its line"),
        ("responses", "void SampleResponses::onA(PacketA*) {}\n\nvoid OtherResponses::onB(PacketB*) {}\n",
         3, "one class a file"),
        ("requests", "Widget SampleRequests::sendA() {\n}\n", 1, "the return type of sendA"),
        ("requests", "int SampleRequests::sendA()\n", 1, "has no body"),
        ("responses", "// nothing but a comment\n", 1, "defines no member"),
    ]

    def test_malformed_definition_fails_with_its_line(self):
        for kind, text, line, message in self.MALFORMED:
            with self.subTest(text=text):
                source = self.write("Feature.cpp", text)
                header = os.path.join(self.dir, "Feature.h")
                run = generate(kind, source, header)
                self.assertEqual(run.returncode, 1)
                self.assertIn("%s:%d: error: " % (source, line), run.stderr)
                self.assertIn(message, run.stderr)
                self.assertFalse(os.path.exists(header))

    def test_header_rewritten_only_when_the_declarations_change(self):
        body = "int SampleRequests::sendA(int a) {\n    return a;\n}\n"
        source = self.write("Feature.cpp", body)
        header = os.path.join(self.dir, "Feature.h")
        self.assertEqual(generate("requests", source, header).returncode, 0)
        os.utime(header, (1000000000, 1000000000))

        self.write("Feature.cpp", body.replace("return a;", "return a + 1;"))
        self.assertEqual(generate("requests", source, header).returncode, 0)
        self.assertEqual(os.stat(header).st_mtime, 1000000000)

        self.write("Feature.cpp", body + "\nint SampleRequests::sendB() { return 0; }\n")
        self.assertEqual(generate("requests", source, header).returncode, 0)
        self.assertNotEqual(os.stat(header).st_mtime, 1000000000)
        with open(header, encoding="utf-8") as f:
            self.assertIn("    virtual int sendB();\n", f.read())


if __name__ == "__main__":
    unittest.main()
