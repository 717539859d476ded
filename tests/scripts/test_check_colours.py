#!/usr/bin/env python3
"""scripts/check-colours: each way of writing a colour is refused, what only
looks like one is not."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "scripts", "check-colours")

REFUSED = [
    ("hexadecimal QColor", "p.setPen(QColor(0xFF94004A));"),
    ("three numbers", "p.setPen(QColor(0x42, 0x42, 0x42));"),
    ("a wash of black", "p.fillRect(r, QColor(0, 0, 0, 90));"),
    ("named variable", "const QColor grey(0xFF757575);"),
    ("braces", "const QColor grey{117, 117, 117};"),
    ("fromRgba", "QColor c = QColor::fromRgba(0x55000000);"),
    ("QRgb constant", "inline constexpr QRgb purple = 0xFF9C27B0;"),
    ("QRgb argument", "icon = tileMenuIcon(\"check\", 0x009900);"),
    ("QRgb argument with alpha", "icon = tileMenuIcon(\"check\", 0xFF009900u);"),
    ("hex text", "const QString c = QStringLiteral(\"#ffffff\");"),
    ("short hex text", "label->setStyleSheet(QStringLiteral(\"color: #555;\"));"),
    ("hex inside a sheet", "w->setStyleSheet(\"QToolTip { background-color: #616161; }\");"),
    ("rgba inside a sheet", "w->setStyleSheet(\"QLabel { color: rgba(0, 0, 0, 170); }\");"),
    ("raw string sheet", "const char *s = R\"(\nQLabel { color: #424242; }\n)\";"),
    ("Qt's gray", "menu->lineColor = QColor(Qt::gray);"),
    ("Qt's blue alone", "tile.title = {{name, Qt::blue}};"),
]
ACCEPTED = [
    ("the theme's role", "p.setPen(Theme::color(Theme::Role::Alert));"),
    ("white, black and transparent", "p.fillRect(r, Qt::white); p.setPen(Qt::black); c = Qt::transparent;"),
    ("a line comment", "x = 1; // was QColor(0xFF94004A), \"#ffffff\""),
    ("a block comment", "/* QColor(0x42, 0x42, 0x42)\n   \"#424242\" */ x = 1;"),
    ("an object name", "w->setObjectName(QStringLiteral(\"#appBar\"));"),
    ("a colour from a variable", "QColor c(value); QColor d = QColor::fromRgba(QRgb(v));"),
    ("a number that is no colour", "const int mask = 0xFF; char c = '#'; quint64 k = 0x0101010101010101ull;"),
]


def run(text):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write(text + "\n")
        name = f.name
    try:
        result = subprocess.run([sys.executable, CHECK, name], capture_output=True, text=True)
    finally:
        os.unlink(name)
    return result.returncode, result.stdout


def main():
    failures = []
    for label, text in REFUSED:
        code, out = run("int a;\n" + text)
        # The line is named: the colour is on line 2 (or 3 inside a raw string).
        if code != 1 or not any(f":{n}:" in out for n in (2, 3)):
            failures.append(f"refused? {label}: exit {code}, {out!r}")
    for label, text in ACCEPTED:
        code, out = run(text)
        if code != 0:
            failures.append(f"accepted? {label}: exit {code}, {out!r}")
    both, _ = run("x = 1;\n" + REFUSED[0][1] + "\n" + ACCEPTED[0][1])
    if both != 1:
        failures.append("a file with one colour among clean lines is refused")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
