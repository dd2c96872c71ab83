#!/usr/bin/env python3
"""Makes setup.dat containers that an attacker would send: small files that
unpack to far more than any description needs. 7z packs them from a stream
(AES-256, deflate), so no huge file is ever written; zip packs the ones that
stay within the installer's entry limit.

    make_hostile_fixtures.py OUTPUT_FOLDER
"""
import pathlib
import subprocess
import sys
import tempfile

PASSWORD = "_PackMarble9_"
HEAD = b'<?xml version="1.0" encoding="UTF-8"?><Setup><Main><InstallLang>CZ</InstallLang>'
PIECE = 1 << 20


def stream_container(archive, pieces):
    """A container whose entry setup.dat is the concatenated pieces, packed from a pipe."""
    archive.unlink(missing_ok=True)
    packer = subprocess.Popen(["7z", "a", "-tzip", "-p" + PASSWORD, "-mem=AES256", "-sisetup.dat", str(archive)],
                              stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    for piece in pieces:
        packer.stdin.write(piece)
    packer.stdin.close()
    if packer.wait() != 0:
        raise RuntimeError(f"7z failed on {archive}")


def small_container(archive, content):
    with tempfile.TemporaryDirectory() as work:
        pathlib.Path(work, "setup.dat").write_bytes(content)
        archive.unlink(missing_ok=True)
        subprocess.run(["zip", "-q", "-P", PASSWORD, str(archive.resolve()), "setup.dat"], cwd=work, check=True)


def element_bomb():
    """63 million empty elements: about 250 MB unpacked from about 300 KB."""
    elements, per_piece = 63_000_000, PIECE // 4
    yield HEAD + b"</Main><ZipFiles>"
    for _ in range(elements // per_piece):
        yield b"<a/>" * per_piece
    yield b"<a/>" * (elements % per_piece)
    yield b"</ZipFiles></Setup>"


def text_bomb():
    """One text of 200 MB."""
    yield HEAD + b"<InstallDir>"
    for _ in range(200):
        yield b"x" * PIECE
    yield b"</InstallDir></Main><ZipFiles/></Setup>"


def main(output):
    output = pathlib.Path(output)
    output.mkdir(parents=True, exist_ok=True)
    stream_container(output / "element-bomb.dat", element_bomb())
    stream_container(output / "text-bomb.dat", text_bomb())
    # Within the entry limit, beyond the tree's bounds.
    small_container(output / "many-elements.dat", HEAD + b"</Main><ZipFiles>" + b"<ZipFile/>" * 120_000 +
                    b"</ZipFiles></Setup>")
    small_container(output / "long-text.dat", HEAD + b"<InstallDir>" + b"x" * PIECE +
                    b"</InstallDir></Main><ZipFiles/></Setup>")


if __name__ == "__main__":
    main(sys.argv[1])
