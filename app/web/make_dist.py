"""Makes the distribution folder of the browser page: exactly the files the page
needs, ready for any web server.

    make_dist.py BUILD_DIR TEMPLATE_DIR ICON_DIR OUT_DIR

BUILD_DIR holds the linker's treeline.html, .js, .wasm and .data. The script,
WebAssembly and data are copied under content-hashed names
("treeline.<first 16 hex digits of the SHA-256>.wasm"), the script and the page
rewritten to name them; the page carries the build's id (a meta element
"treeline-build"), the service worker (TEMPLATE_DIR/sw.js) the id and the file
list. Beside every file that compresses, a Brotli (".br", quality 11) and a
gzip (".gz", level 9) copy, kept only when smaller. OUT_DIR is emptied first.
"""

import hashlib
import json
import os
import shutil
import subprocess
import sys

COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".ico")


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def replace_once(text, old, new, where):
    if text.count(old) != 1:
        sys.exit(f"make_dist: {where} names {old} {text.count(old)} times, not once")
    return text.replace(old, new)


def compress(path):
    size = os.path.getsize(path)
    for suffix, command in ((".br", ["brotli", "-q", "11", "-f", "-o", path + ".br", path]),
                            (".gz", ["gzip", "-9", "-n", "-k", "-f", path])):
        subprocess.run(command, check=True)
        # A copy that saves nothing is not worth a second validator.
        if os.path.getsize(path + suffix) >= size:
            os.remove(path + suffix)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    build, templates, icons, out = sys.argv[1:]
    read = lambda name: open(os.path.join(build, name), "rb").read()  # noqa: E731
    wasm, data = read("treeline.wasm"), read("treeline.data")
    names = {"treeline.wasm": f"treeline.{digest(wasm)}.wasm", "treeline.data": f"treeline.{digest(data)}.data"}
    script = read("treeline.js").decode("utf-8")
    for plain, hashed in names.items():
        script = replace_once(script, f'"{plain}"', f'"{hashed}"', "treeline.js")
    script_bytes = script.encode("utf-8")
    names["treeline.js"] = f"treeline.{digest(script_bytes)}.js"
    page = read("treeline.html").decode("utf-8")
    page = replace_once(page, 'src="treeline.js"', f'src="{names["treeline.js"]}"', "treeline.html")
    manifest = open(os.path.join(templates, "treeline.webmanifest"), "rb").read()
    worker = open(os.path.join(templates, "sw.js"), encoding="utf-8").read()
    icon_names = sorted(os.listdir(icons))
    icon_bytes = {name: open(os.path.join(icons, name), "rb").read() for name in icon_names}
    # The build's id covers everything the folder will hold.
    build_id = digest(b"".join([page.encode("utf-8"), manifest, worker.encode("utf-8")] +
                               [name.encode("utf-8") + icon_bytes[name] for name in icon_names]))
    page = replace_once(page, "<head>", f'<head>\n<meta name="treeline-build" content="{build_id}">',
                        "treeline.html")

    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    files = {"treeline.html": page.encode("utf-8"), names["treeline.js"]: script_bytes,
             names["treeline.wasm"]: wasm, names["treeline.data"]: data}
    files["treeline.webmanifest"] = manifest
    files.update(icon_bytes)
    # What the worker keeps: what the game needs to start and play, the page as
    # "./" (the address it is visited at). The icons are the browser's business.
    cached = ["./"] + sorted(names.values()) + ["treeline.webmanifest"]
    worker = replace_once(worker, '"@BUILD@"', json.dumps(build_id), "sw.js")
    worker = replace_once(worker, "@FILES@", json.dumps(cached), "sw.js")
    files["sw.js"] = worker.encode("utf-8")

    for name, content in sorted(files.items()):
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(content)
        if name.endswith(COMPRESSED):
            compress(path)
    print(f"make_dist: build {build_id}: {len(os.listdir(out))} files in {out}")


if __name__ == "__main__":
    main()
