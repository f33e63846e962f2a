#!/bin/sh
# order.awk's rules on what readelf, objdump, lld's map and qemu's log say of
# small programs shaped like the C library's start-up: the functions entered
# in the order first entered, an alias by its first name, a function without
# a size up to the next, a candidate of a resolver where entered; the names
# given first after them, as if entered; the other candidates of a resolver
# with one entered (an x86-64 lea) or called by a name given first, then
# those called through a stub by an entered function (x86-64 jmp through its
# slot; aarch64 adrp, ldr; a candidate taken by adrp and add), then the rest,
# each lot by kind, and the rtm ones of all last; then the callees, three
# calls deep; nothing else; the objects that hold them, once each, in the
# order of their first function; and the objects whose read-only-after-
# relocation data the functions entered name, or the TLS image points to, two
# pointers deep, and the size of the rest at its alignments; and the size of
# the code start-up may run as lld lays it out (.init, .fini and .iplt, then
# each piece of .text that holds a function of the first two lots, at its
# alignment, the pieces of a static name's every function among them). A
# name given first that the runs entered still makes what it calls first-lot
# candidates.
#   order_test.sh ORDER_AWK
set -eu
[ $# -eq 1 ] || {
  echo "usage: order_test.sh ORDER_AWK" >&2
  exit 2
}
awk_program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
problem() { echo "order_test: $*" >&2; exit 1; }
# lld's map's first line, which names its columns; a line of the map: VMA,
# LMA, SIZE, ALIGN (16 unless given) and an output section (INDENT 0), an
# input section (8) or a symbol (16).
map_header='             VMA              LMA     Size Align Out     In      Symbol'

map_line() {  # ADDRESS SIZE INDENT TEXT [ALIGN]
  printf '%16x %16x %8x %5d %*s%s\n' "0x$1" "0x$1" "0x$2" "${5:-16}" "$3" "" "$4"
}
# Runs order.awk on the files of CASE (functions, relocations, code, map,
# data, log), with the names FIRST placed first, and compares what it lists
# with CASE.order, CASE.objects, CASE.relro, CASE.cold and CASE.hot.
expect() {  # CASE FIRST
  : >"$scratch/$1.relro-got"
  awk -v depth=3 -v variants=1 -v first="$2" -v omit=never_defined -v data_depth=2 -v order="$scratch/$1.got" \
    -v objects="$scratch/$1.objects-got" -v relro="$scratch/$1.relro-got" -v cold="$scratch/$1.cold-got" \
    -v hot="$scratch/$1.hot-got" -f "$awk_program" \
    "$scratch/$1.functions" "$scratch/$1.relocations" "$scratch/$1.code" "$scratch/$1.map" "$scratch/$1.data" \
    "$scratch/$1.log" || problem "$1: order.awk failed"
  for list in order objects relro cold hot; do
    got=$scratch/$1.$list-got
    [ "$list" != order ] || got=$scratch/$1.got
    cmp -s "$scratch/$1.$list" "$got" ||
      problem "$1: $list $(tr '\n' ' ' <"$got"), not $(tr '\n' ' ' <"$scratch/$1.$list")"
  done
}

# x86-64.
cat >"$scratch/x86.functions" <<'EOF'
0000000000401000 16 _start
0000000000401010 32 __libc_start_main
0000000000401010 32 __libc_start_main_impl
0000000000401030 16 _dl_non_dynamic_init
0000000000401040 16 _dl_new_object
0000000000401050 64 memcpy_ifunc
0000000000401060 16 __memcpy_sse2_unaligned
0000000000401060 16 __memmove_sse2_unaligned
0000000000401070 16 __memcpy_avx_unaligned
0000000000401080 16 __memcpy_evex_unaligned
0000000000401090 16 strchr_ifunc
00000000004010a0 16 __strchr_sse2
00000000004010b0 16 __strchr_avx2
00000000004010c0 16 cold_error
00000000004010d0 16 _dl_debug_printf
00000000004010e0 0 frame_dummy
00000000004010f0 16 main
0000000000401100 16 _dl_debug_vdprintf
0000000000401110 16 too_deep
0000000000401120 32 memcmp_ifunc
0000000000401140 16 __memcmp_sse2
0000000000401150 16 __memcmp_avx2_movbe
0000000000401160 16 __memcpy_avx_unaligned_rtm
0000000000401170 16 strlen_ifunc
0000000000401180 16 __strlen_sse2
0000000000401190 16 __strlen_avx2_rtm
EOF
cat >"$scratch/x86.relocations" <<'EOF'

Relocation section '.rela.dyn' at offset 0x2b8 contains 4 entries:
    Offset             Info             Type               Symbol's Value  Symbol's Name + Addend
0000000000403000  0000000000000025 R_X86_64_IRELATIVE                        401050
0000000000403008  0000000000000025 R_X86_64_IRELATIVE                        401090
0000000000403010  0000000000000025 R_X86_64_IRELATIVE                        401120
0000000000403018  0000000000000025 R_X86_64_IRELATIVE                        401170
EOF
tab=$(printf '\t')
sed "s/\\\\t/$tab/g" >"$scratch/x86.code" <<'EOF'

program:     file format elf64-x86-64


Disassembly of section .text:

0000000000401000 <_start>:
  401000:\tcall   401010 <__libc_start_main>
0000000000401010 <__libc_start_main>:
  401010:\tcall   401030 <_dl_non_dynamic_init>
  401015:\tcall   401f00 <*ABS*+0x401050@plt>
  40101a:\tcall   4010f0 <main>
  40101f:\tjmp    401010 <__libc_start_main>
0000000000401030 <_dl_non_dynamic_init>:
  401030:\tcall   401040 <_dl_new_object>
0000000000401040 <_dl_new_object>:
  401040:\tcall   4010d0 <_dl_debug_printf>
  401045:\tcall   401f10 <strchr>
0000000000401050 <memcpy_ifunc>:
  401050:\tlea    0x10(%rip),%rax        # 401060 <__memcpy_sse2_unaligned>
  401057:\tlea    0x12(%rip),%rax        # 401070 <__memcpy_avx_unaligned>
  40105e:\tlea    0x1c(%rip),%rax        # 401080 <__memcpy_evex_unaligned>
  401065:\tlea    0x1c(%rip),%rax        # 4010c8 <cold_error+0x8>
  40106c:\tlea    0xf0(%rip),%rax        # 401160 <__memcpy_avx_unaligned_rtm>
0000000000401090 <strchr_ifunc>:
  401090:\tlea    0x10(%rip),%rax        # 4010a0 <__strchr_sse2>
  401097:\tlea    0x12(%rip),%rax        # 4010b0 <__strchr_avx2>
00000000004010c0 <cold_error>:
  4010c0:\tcall   401110 <too_deep>
00000000004010d0 <_dl_debug_printf>:
  4010d0:\tjne    4010c0 <cold_error>
  4010d2:\tlea    0xf5a(%rip),%rdi        # 402030 <far_table>
  4010d6:\tjmp    401100 <_dl_debug_vdprintf>
00000000004010f0 <main>:
  4010f0:\tmov    0xf0a(%rip),%rax        # 402000 <hot_table>
  4010f7:\tcall   401f20 <memcmp>
  4010fc:\tlea    -0x43(%rip),%rsi        # 4010c0 <cold_error>
  401103:\tlea    -0xa(%rip),%rdx        # 401100 <_dl_debug_vdprintf>
0000000000401100 <_dl_debug_vdprintf>:
  401100:\tcall   401110 <too_deep>
0000000000401120 <memcmp_ifunc>:
  401120:\tlea    0x10(%rip),%rax        # 401140 <__memcmp_sse2>
  401127:\tlea    0x12(%rip),%rax        # 401150 <__memcmp_avx2_movbe>
0000000000401170 <strlen_ifunc>:
  401170:\tlea    0x9(%rip),%rax        # 401180 <__strlen_sse2>
  401177:\tlea    0x12(%rip),%rax        # 401190 <__strlen_avx2_rtm>

Disassembly of section .iplt:

0000000000401f00 <*ABS*+0x401050@plt>:
  401f00:\tjmp    *0x20fa(%rip)        # 403000 <_GLOBAL_OFFSET_TABLE_+0x18>
  401f06:\tpush   $0x0
0000000000401f10 <strchr>:
  401f10:\tjmp    *0x20f2(%rip)        # 403008 <_GLOBAL_OFFSET_TABLE_+0x20>
  401f16:\tpush   $0x1
0000000000401f20 <memcmp>:
  401f20:\tjmpq   *0x20ea(%rip)        # 0x403010 <_GLOBAL_OFFSET_TABLE_+0x28>
  401f26:\tpushq  $0x2
EOF
{
  echo "$map_header"
  map_line 401000 200 0 .text
  map_line 401000 10 8 "/usr/lib/x86_64-linux-gnu/crt1.o:(.text)"
  map_line 401000 10 16 _start
  map_line 401010 40 8 "/usr/lib/x86_64-linux-gnu/libc.a(libc-start.o):(.text)"
  map_line 401050 50 8 "/usr/lib/x86_64-linux-gnu/libc.a(memcpy.o):(.text)"
  map_line 4010a0 20 8 "/usr/lib/x86_64-linux-gnu/libc.a(strchr-sse2.o):(.text.sse2)"
  map_line 4010c0 20 8 "/usr/lib/x86_64-linux-gnu/libc.a(dl-misc.o):(.text)"
  map_line 4010e0 40 8 "main.cc.o:(.text.main)"
  map_line 401120 50 8 "/usr/lib/x86_64-linux-gnu/libc.a(memcmp.o):(.text)"
  map_line 401170 30 8 "/usr/lib/x86_64-linux-gnu/libc.a(strlen.o):(.text)"
  map_line 402000 40 0 .data.rel.ro
  map_line 402000 10 8 "/usr/lib/x86_64-linux-gnu/libc.a(hot.o):(.data.rel.ro)"
  map_line 402010 c 8 "/usr/lib/x86_64-linux-gnu/libc.a(cold.o):(.data.rel.ro)"
  map_line 402020 10 8 "/usr/lib/x86_64-linux-gnu/libc.a(C-ctype.o):(.data.rel.ro.local)"
  map_line 402030 10 8 "/usr/lib/x86_64-linux-gnu/libc.a(far.o):(.data.rel.ro)"
  map_line 403000 10 0 .tdata
  map_line 403000 10 8 "/usr/lib/x86_64-linux-gnu/libc.a(libc-tls.o):(.tdata)"
  map_line 404004 c 0 .data
  map_line 404004 c 8 "/usr/lib/x86_64-linux-gnu/libc.a(global-locale.o):(.data)" 4
} >"$scratch/x86.map"
# The TLS image points to the global locale, which points to C-ctype's
# table, which points to far.o's: three steps, one more than followed. Each
# line: address, four groups of four bytes, the ASCII column; .data starts
# 4 bytes into a line of 16, and its dump from there.
cat >"$scratch/x86.data" <<'EOF'

program:     file format elf64-x86-64

Contents of section .data.rel.ro:
 402000 00000000 00000000 00000000 00000000  ................
 402010 00000000 00000000 00000000 00000000  ................
 402020 30204000 00000000 00000000 00000000  0 @.............
 402030 00000000 00000000 00000000 00000000  ................
Contents of section .tdata:
 403000 04404000 00000000 00000000 00000000  .@@.............
Contents of section .data:
 404004 00000000 20204000 00000000           ....  @.....
EOF
printf '%s\n' '*libc.a:hot.o' '*libc.a:C-ctype.o' >"$scratch/x86.relro"
echo 32 >"$scratch/x86.cold"  # cold.o's 12 bytes at 16, and far.o's 16
for pc in 401000 401010 401030 401015 401068 4010f0 4010e8 401010 401180; do
  echo "Trace 0: 0x7f0000 [0000000000000000/0000000000$pc/0040c0b3/00000200] somewhere"
done >"$scratch/x86.log"
# An entered candidate stays where entered. Named first, _dl_new_object
# counts as entered: the candidates it calls join the first lot, and its
# callees are three calls deep from it. Those that main calls come next
# (through a stub in LLVM objdump's form); the restricted-transactional-memory
# ones last, that of a group whose stub nothing calls too. The addresses of
# cold_error and of the callee _dl_debug_vdprintf that main takes make no
# candidates, main being no resolver; the relro data that the callee
# _dl_debug_printf names is not start-up's.
printf '%s\n' _start __libc_start_main _dl_non_dynamic_init __memcpy_sse2_unaligned main frame_dummy __strlen_sse2 \
  _dl_new_object __strchr_avx2 __memcpy_avx_unaligned __memcpy_evex_unaligned __strchr_sse2 __memcmp_avx2_movbe \
  __memcmp_sse2 __strlen_avx2_rtm __memcpy_avx_unaligned_rtm _dl_debug_printf _dl_debug_vdprintf too_deep \
  >"$scratch/x86.order"
printf '%s\n' '*crt1.o' '*libc.a:libc-start.o' '*libc.a:memcpy.o' '*main.cc.o' '*libc.a:strlen.o' \
  '*libc.a:strchr-sse2.o' '*libc.a:memcmp.o' '*libc.a:dl-misc.o' >"$scratch/x86.objects"
# The pieces of crt1.o, libc-start.o, memcpy.o, main.cc.o, strlen.o,
# strchr-sse2.o and memcmp.o: the first two lots' candidates, not the rtm
# ones' or the callees'.
echo 384 >"$scratch/x86.hot"
expect x86 "_dl_new_object no_such_function"
# Named first and entered too, where the runs last entered it, _dl_new_object
# stays where entered, and the candidates it calls still join the first lot,
# before those main calls: the same lists.
for part in functions relocations code map data log order objects relro cold hot; do
  cp "$scratch/x86.$part" "$scratch/x86-entered.$part"
done
echo "Trace 0: 0x7f0000 [0000000000000000/0000000000401040/0040c0b3/00000200] somewhere" >>"$scratch/x86-entered.log"
expect x86-entered _dl_new_object
# Without a name first, _dl_new_object is a callee, after the variants, and
# the candidates it calls come after those that main calls.
printf '%s\n' _start __libc_start_main _dl_non_dynamic_init __memcpy_sse2_unaligned main frame_dummy __strlen_sse2 \
  __memcpy_avx_unaligned __memcpy_evex_unaligned __memcmp_avx2_movbe __memcmp_sse2 __strchr_avx2 __strchr_sse2 \
  __strlen_avx2_rtm __memcpy_avx_unaligned_rtm _dl_new_object _dl_debug_printf _dl_debug_vdprintf >"$scratch/x86.order"
printf '%s\n' '*crt1.o' '*libc.a:libc-start.o' '*libc.a:memcpy.o' '*main.cc.o' '*libc.a:strlen.o' '*libc.a:memcmp.o' \
  '*libc.a:strchr-sse2.o' '*libc.a:dl-misc.o' >"$scratch/x86.objects"
echo 352 >"$scratch/x86.hot"  # strchr-sse2.o's candidates are of the rest
expect x86 ""

# The layout of what start-up may run: .init, .fini and .iplt, each at its
# alignment, then .text at its own, then the pieces in the order of their
# first function, each at its alignment; a static name's every function
# moves with it (helper, of a.o and b.o), what the order lists later does not.
cat >"$scratch/layout.functions" <<'EOF'
0000000000401000 12 _start
0000000000401040 20 helper
0000000000401100 20 helper
0000000000401200 16 cold_function
EOF
echo >"$scratch/layout.relocations"
sed "s/\\\\t/$tab/g" >"$scratch/layout.code" <<'EOF'
Disassembly of section .text:

0000000000401000 <_start>:
  401000:\tcall   401040 <helper>
0000000000401040 <helper>:
  401040:\tcall   401200 <cold_function>
EOF
{
  echo "$map_header"
  map_line 400f00 17 0 .init 4
  map_line 400f00 17 8 "/usr/lib/x86_64-linux-gnu/crti.o:(.init)" 4
  map_line 400f18 9 0 .fini 4
  map_line 400f30 30 0 .iplt 16
  map_line 401000 210 0 .text 64
  map_line 401000 c 8 "/usr/lib/x86_64-linux-gnu/crt1.o:(.text)" 4
  map_line 401040 2b 8 "a.o:(.text)" 64
  map_line 401100 13 8 "b.o:(.text)" 32
  map_line 401200 10 8 "c.o:(.text)" 16
} >"$scratch/layout.map"
echo >"$scratch/layout.data"
for pc in 401000 401040; do
  echo "Trace 0: 0x7f0000 [0000000000000000/0000000000$pc/0040c0b3/00000200] somewhere"
done >"$scratch/layout.log"
printf '%s\n' _start helper cold_function >"$scratch/layout.order"
printf '%s\n' '*crt1.o' '*a.o' '*c.o' >"$scratch/layout.objects"
: >"$scratch/layout.relro"
echo 0 >"$scratch/layout.cold"
# .init 0x17, .fini from 0x18 to 0x21, .iplt from 0x30 to 0x60, .text from
# 0x80: crt1.o to 0x8c, a.o from 0xc0 to 0xeb, b.o from 0x100 to 0x113.
echo 275 >"$scratch/layout.hot"
expect layout ""

# aarch64: a resolver's candidates from adrp and add and from LLVM 14's adr
# with an offset, its stub's slot from adrp and ldr (whose offset GNU's and
# LLVM's objdump print in decimal), data that main names by adrp and ldr.
cat >"$scratch/arm.functions" <<'EOF'
0000000000400100 32 memset_ifunc
0000000000400200 16 __memset_zva64
0000000000400300 16 __memset_generic
0000000000400500 16 main
EOF
cat >"$scratch/arm.relocations" <<'EOF'
0000000000410018  0000000000000408 R_AARCH64_IRELATIVE                       400100
EOF
sed "s/\\\\t/$tab/g" >"$scratch/arm.code" <<'EOF'
Disassembly of section .text:

0000000000400100 <memset_ifunc>:
  400100:\tadrp\tx0, 400000 <memset_ifunc-0x100>
  400104:\tadd\tx0, x0, #0x200
  400108:\tnop
  40010c:\tadr\tx1, #500
0000000000400500 <main>:
  400500:\tbl\t400400 <memset>
  400504:\tadrp\tx2, 420000 <tunable_list>
  400508:\tldr\tx3, [x2, #0x28]

Disassembly of section .iplt:

0000000000400400 <memset>:
  400400:\tadrp\tx16, 410000 <memset+0xfc00>
  400404:\tldr\tx17, [x16, #24]
  400408:\tadd\tx16, x16, #0x18
  40040c:\tbr\tx17
EOF
{
  echo "$map_header"
  map_line 400100 500 0 .text
  map_line 400100 400 8 "/usr/lib/aarch64-linux-gnu/libc.a(memset.o):(.text)"
  map_line 400500 10 8 "main.cc.o:(.text.main)"
  map_line 420000 40 0 .data.rel.ro
  map_line 420000 20 8 "/usr/lib/aarch64-linux-gnu/libc.a(cold.o):(.data.rel.ro)"
  map_line 420020 20 8 "/usr/lib/aarch64-linux-gnu/libc.a(dl-tunables.o):(.data.rel.ro)"
} >"$scratch/arm.map"
echo >"$scratch/arm.data"
echo '*libc.a:dl-tunables.o' >"$scratch/arm.relro"
echo 32 >"$scratch/arm.cold"
echo "Trace 0: 0x7f0000 [0000000000000000/0000000000400500/00000000/00000000] main" >"$scratch/arm.log"
printf '%s\n' main __memset_generic __memset_zva64 >"$scratch/arm.order"
printf '%s\n' '*main.cc.o' '*libc.a:memset.o' >"$scratch/arm.objects"
echo 1040 >"$scratch/arm.hot"
expect arm ""

# Relocations under another header than readelf's, and a map whose first
# line is not lld's header, are refused, naming the file and the line: their
# columns would be guessed.
sed 's/Symbol.s Name + Addend/Addend/' "$scratch/x86.relocations" >"$scratch/other-header.relocations"
if awk -v depth=3 -v variants=1 -v order="$scratch/none" -v objects="$scratch/none-objects" -v relro=/dev/null \
  -v cold=/dev/null -v hot=/dev/null -f "$awk_program" "$scratch/x86.functions" "$scratch/other-header.relocations" \
  "$scratch/x86.code" "$scratch/x86.map" "$scratch/x86.data" "$scratch/x86.log" 2>"$scratch/err"; then
  problem "relocations under another header were read"
fi
grep -qF "$scratch/other-header.relocations:3: not the header of readelf -r" "$scratch/err" ||
  problem "it said: $(cat "$scratch/err")"
sed 1d "$scratch/arm.map" >"$scratch/headless.map"
if awk -v depth=3 -v variants=1 -v order="$scratch/none" -v objects="$scratch/none-objects" -v relro=/dev/null \
  -v cold=/dev/null -v hot=/dev/null -f "$awk_program" "$scratch/arm.functions" "$scratch/arm.relocations" \
  "$scratch/arm.code" "$scratch/headless.map" "$scratch/arm.data" "$scratch/arm.log" 2>"$scratch/err"; then
  problem "a map without lld's header was read"
fi
grep -qF "$scratch/headless.map:1: not the header of lld's map" "$scratch/err" || problem "it said: $(cat "$scratch/err")"

# Where the reader depends on a line of objdump's it does not know, it
# refuses it, naming the file and the line, rather than read a worse order.
# Each case: the x86 or arm files, one of them (code, data, log) with a line
# made another, and what the refusal says the line is not.
while IFS='|' read -r case part line text form; do
  for each in functions relocations code map data log; do cp "$scratch/$case.$each" "$scratch/wrong.$each"; done
  awk -v n="$line" -v text="$text" 'FNR == n { $0 = text } 1' "$scratch/$case.$part" >"$scratch/wrong.$part"
  if awk -v depth=3 -v variants=1 -v order="$scratch/none" -v objects="$scratch/none-objects" -v relro=/dev/null \
    -v cold=/dev/null -v hot=/dev/null -f "$awk_program" "$scratch/wrong.functions" "$scratch/wrong.relocations" \
    "$scratch/wrong.code" "$scratch/wrong.map" "$scratch/wrong.data" "$scratch/wrong.log" 2>"$scratch/err"; then
    problem "$case's $part with line $line made '$text' was read"
  fi
  grep -qF "$scratch/wrong.$part:$line: not $form" "$scratch/err" || problem "$case $part $line: it said: $(cat "$scratch/err")"
done <<'EOF'
x86|code|14|0000000000401030 _dl_non_dynamic_init:|a line of objdump -d
x86|code|14|0000000000401030 <_dl_non_dynamic_init>|a line of objdump -d
x86|code|15|  401030:\tcall   _dl_new_object|a call or jump to an ADDRESS
x86|code|26|  401090:\tlea    0x10(%rip),%rax|an address read
x86|code|54|  401f10:\tjmp    *0x20f2(%rip)|an address read
arm|code|4|  400100:\tadrp\tx0, :pg_hi21:__memset_zva64|adrp X, PAGE
arm|code|7|  40010c:\tadr\tx1, __memset_generic|adr X, ADDRESS
arm|code|17|  400404:\tldr\tx17, [x16, :lo12:slot]|an address read
x86|data|7| 402020 3020400000000000 0000000000000000  0 @.............|a line of objdump -s
x86|data|12| 404004 00000000 2020400  00000000           ....  @.....|a line of objdump -s
x86|log|2|Trace 0: 0x7f0000 [0000000000401010/0040c0b3] somewhere|a line of qemu's log
EOF

# A run that entered none of the functions is a failure.
echo "Trace 0: 0x7f0000 [0000000000000000/0000000000999999/00000000/00000000] elsewhere" >"$scratch/arm.log"
if awk -v depth=3 -v variants=1 -v order="$scratch/none" -v objects="$scratch/none-objects" -v relro=/dev/null \
  -v cold=/dev/null -v hot=/dev/null \
  -f "$awk_program" "$scratch/arm.functions" "$scratch/arm.relocations" "$scratch/arm.code" "$scratch/arm.map" \
  "$scratch/arm.data" "$scratch/arm.log" 2>"$scratch/err"; then
  problem "no failure when the runs entered no function"
fi
grep -qF "entered none of the program's functions" "$scratch/err" || problem "it said: $(cat "$scratch/err")"
echo "order_test: passed"
