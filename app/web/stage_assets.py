"""Makes the resource folder the browser package holds (the linker preloads it
as /assets): the game's assets/ without what the page never reads from the
package, and every WAV sound stored as FLAC under its own name.

    stage_assets.py ASSET_DIR OUT_DIR STAMP

The page decodes sounds with the browser's own decoder, which tells the
format by the bytes, not the name; FLAC is lossless (the decoded samples are
the WAV's) and about half the size, where a WAV hardly shrinks under the
transfer's compression. The game keeps asking for "Sound/hit.wav". OUT_DIR is
made afresh; STAMP is written last (the build's mark that the folder is
complete). sox writes the same bytes for the same samples.
"""

import os
import shutil
import subprocess
import sys

# Read from the ranking service by the page, never from the package.
LEFT_OUT = {"house-ads"}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    assets, out, stamp = sys.argv[1:]
    if os.path.isdir(out):
        shutil.rmtree(out)
    sounds = 0
    for folder, dirs, files in os.walk(assets):
        rel = os.path.relpath(folder, assets)
        dirs[:] = sorted(d for d in dirs if not (rel == "." and d in LEFT_OUT))
        os.makedirs(os.path.join(out, rel), exist_ok=True)
        for name in sorted(files):
            src, dst = os.path.join(folder, name), os.path.join(out, rel, name)
            if name.endswith(".wav"):
                subprocess.run(["sox", "-R", "-D", "-V1", src, "-C", "8", "-t", "flac", dst], check=True)
                sounds += 1
            else:
                shutil.copyfile(src, dst)
    with open(stamp, "w", encoding="utf-8") as f:
        f.write(f"{sounds} sounds as FLAC\n")


if __name__ == "__main__":
    main()
