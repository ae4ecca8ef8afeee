#!/usr/bin/env python3
# Writes BlowfishTables.cpp: usage BlowfishTablesGen.py BlowfishTables.cpp
# hex digits of pi's fractional part via Machin's formula
import sys
nhex = 18*8 + 4*256*8
bits = nhex*4 + 64
one = 1 << bits
def arctan_inv(x):
    total = term = one // x
    x2 = x*x; n = 1; sign = -1
    while term:
        term //= x2
        total += sign * (term // (2*n+1))
        sign = -sign; n += 1
    return total
pi = 4*(4*arctan_inv(5) - arctan_inv(239))
frac = pi - 3*one
h = frac >> (bits - nhex*4)
s = format(h, 'x').zfill(nhex)
words = [s[i*8:(i+1)*8] for i in range(18 + 1024)]
assert words[0] == '243f6a88', words[0]
out = []
out.append('// Initial Blowfish tables: the fractional hexadecimal digits of pi, taken 32 bits\n// at a time (the P-array first, then the four S-boxes in order).\n// Written by BlowfishTablesGen.py; do not edit.\n')
out.append('#include "BlowfishTables.h"\n\n// clang-format off\nnamespace BlowfishTables {\n\n')
out.append('const uint32_t kInitialP[18] = {\n')
for i in range(0,18,6):
    out.append('    ' + ' '.join('0x%s,' % w for w in words[i:i+6]) + '\n')
out.append('};\n\nconst uint32_t kInitialS[4][256] = {\n')
for b in range(4):
    out.append('    {\n')
    sw = words[18+b*256:18+(b+1)*256]
    for i in range(0,256,6):
        out.append('        ' + ' '.join('0x%s,' % w for w in sw[i:i+6]) + '\n')
    out.append('    },\n')
out.append('};\n\n}  // namespace BlowfishTables\n// clang-format on\n')
open(sys.argv[1],'w').write(''.join(out))
print(words[17], words[18], words[-1])
