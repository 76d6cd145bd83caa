"""What scripts/web-fonts.py reads as the characters the game can draw: every character of every
text literal, however it is written, so the web build's fonts lack none of them."""
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('web_fonts', os.path.join(HERE, '../../scripts/web-fonts.py'))
web_fonts = importlib.util.module_from_spec(spec)
spec.loader.exec_module(web_fonts)


class LiteralTextTest(unittest.TestCase):
    def test_escapes_read_as_the_text_they_stand_for(self):
        cases = [
            (r'plain', 'plain'),
            (r'caf\u00e9', 'café'),
            (r'\xe2\x80\xa6', '…'),  # UTF-8 bytes written one by one
            (r'\342\200\246', '…'),  # the same in octal
            (r'\U0001F0A1', '\U0001F0A1'),
            (r'say \"hi\" \\ ok', 'say "hi" \\ ok'),
            (r'a\tb\n', 'a\tb\n'),
            (r'\xff', ''),  # a stray byte that is no UTF-8 adds nothing
        ]
        for body, text in cases:
            with self.subTest(body=body):
                self.assertEqual(web_fonts.literal_text(body), text)


class CharactersTest(unittest.TestCase):
    def write(self, folder, name, text):
        path = os.path.join(folder, name)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        return path

    def test_every_way_of_writing_a_text_is_found(self):
        with tempfile.TemporaryDirectory() as d:
            self.write(d, 'Labels.cpp', '\n'.join([
                'const char* a = u8"\\u00bd off";',              # escaped
                'const char* b = "wait\\xe2\\x80\\xa6";',         # UTF-8 bytes
                'const char* c = R"(raw ± text)";',               # raw string, as written
                'const char* d = "quote \\" then \\u2713";',      # escaped quote before an escape
                "char e = '\\'';",
            ]))
            self.write(d, 'Notes.h', '// not drawn, kept anyway: \u00d7\n')
            self.write(d, 'settings.ini', 'player_name = Jos\u00e9\n')
            self.write(d, 'readme.txt', 'ignored \u00a7\n')
            chars = web_fonts.characters(sorted(web_fonts.text_sources([d])))
        for c in '½…±✓×é':
            self.assertIn(c, chars)
        self.assertNotIn('§', chars)  # only sources and settings files are read
        self.assertTrue(set(map(chr, range(0x20, 0x7F))) <= chars)  # every digit, sign and letter
        self.assertFalse({'\n', '\t', '\ufffd'} & chars)


if __name__ == '__main__':
    unittest.main()
