"""The forms compiler's complaints. What it writes is checked by running it: see tests/board."""

import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
LANGUAGES = ["en-US", "fr-FR", "de-DE", "es-ES", "ru-RU", "ja-JP", "ko-KR", "zh-Hans", "zh-Hant"]
PREAMBLE = """\
formset 7B59104A-C00D-4158-87FF-F04D6396A915 Title class=1 subclass=0
store Settings 6D2F9B14-7A3C-4E85-9C60-B1E84F5A27D3 2 stored
  level 0 u8
form 1 Title
"""


@pytest.mark.parametrize("line, complaint", [
    ('  link "Next" 2', "there is no form 2"),
    ("  subtitle Missing", "there is no text named Missing"),
    ('  checkbox Settings.volume "Volume" default=0', "'volume' is unknown or missing"),
    ('  numeric Settings.level "Level" min=1 max=5 default=9', "a default is not one of"),
    ('  numeric Settings.level "Level" max=300', "too big"),
    ('  subtitle "Clash"@2', "string id 2 is taken"),
    ("  slider Settings.level", "there is no statement 'slider'"),
    ("  use Nothing", "no macro Nothing"),
    ("form 1 Title", "an id of its own"),
])
def test_a_fault_is_reported_with_its_line(tmp_path, line, complaint):
    for language in LANGUAGES:
        first, second = ("1 ", "2 ") if language == "en-US" else ("", "")
        (tmp_path / f"{language}.txt").write_text(f"{first}Name = x\n{second}Title = x\n")
    source = tmp_path / "test.forms"
    source.write_text(PREAMBLE + line + "\n")

    outputs = [f"--{name}={tmp_path / name}" for name in ("packages", "variables", "header")]
    result = subprocess.run(
        [sys.executable, "-B", "-m", "forms_compiler", source, "--strings", tmp_path,
         "--model", ROOT / "board/setup/setup_data.toml", *outputs],
        cwd=ROOT / "tools", capture_output=True, text=True)

    assert result.returncode != 0
    assert result.stderr.startswith(f"{source}:5: ") and complaint in result.stderr
