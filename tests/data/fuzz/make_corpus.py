#!/usr/bin/env python3
# Writes the seed corpus of SaveFileFuzzer: record payloads as MessagePack and the
# same payloads as save files under the default key (enciphered with OpenSSL's
# Blowfish through ctypes, halves byte-reversed). Usage: make_corpus.py corpus/
import ctypes, ctypes.util, os, struct, sys

lib = ctypes.CDLL(ctypes.util.find_library('crypto'))
class BF_KEY(ctypes.Structure):
    _fields_ = [('P', ctypes.c_uint32 * 18), ('S', ctypes.c_uint32 * 1024)]
KEY = b"qwplmkz3r7tbv2nhx8cgu5dyej9swa4o1fklr6pzm0tbqh7xn2cwv5gjd8ysu3ea9\0"

def encipher(data):
    key = BF_KEY()
    lib.BF_set_key(ctypes.byref(key), len(KEY), KEY)
    padded = data + b"\0" * (-len(data) % 8)
    out = b""
    for i in range(0, len(padded), 8):
        blk = padded[i:i + 8]
        res = ctypes.create_string_buffer(8)
        lib.BF_ecb_encrypt(blk[3::-1] + blk[7:3:-1], res, ctypes.byref(key), 1)
        out += res.raw[3::-1] + res.raw[7:3:-1]
    return struct.pack("<I", len(data)) + out

T = bytes.fromhex("ce6553f100")
ONE = bytes.fromhex("ca3f800000")
uuid = b"0f8fad5b-d9cb-469f-a165-70867728950e"
seeds = {
    "player": b"\x9c\x01\xdc\x00\x14" + b"\0" * 20 + b"\xa0\xa0\xa0\x00\xff" + T + ONE + b"\x00\x00\xdc\x00\x14" + b"\xa0" * 20,
    "player_legacy": b"\x9c\x00\x92\x1e\x0a\xa4Jiro\xa6pw-old\xda\x00\x24" + uuid + b"\x01\xcc\xc8" + T + bytes.fromhex("ca3ecccccd") + b"\x09\x00\x92\xa0\xa0",
    "system": b"\x97\x00\x01" + ONE + ONE + b"\x00\x00\x00",
    "ranking": b"\x94\x01\xff" + T + b"\xff",
    "ranking_64": bytes.fromhex("94d0dfd38000000000000000cf0000000100000000cf7fffffffffffffff"),
    "kestrin": b"\x94\x00\xa3Ann\xa0\xda\x00\x24" + uuid,
    "short_array": b"\x93\x00\x92\x07\x06\xa3amy",
}
os.makedirs(sys.argv[1], exist_ok=True)
for name, payload in seeds.items():
    open(os.path.join(sys.argv[1], name + ".msgpack"), "wb").write(payload)
    open(os.path.join(sys.argv[1], name + ".save"), "wb").write(encipher(payload))
