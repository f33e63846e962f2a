# Sourced by the scripts in tools/: x86-64 processors of each level, as glibc's
# hwcaps tunable makes this one look (GLIBC_TUNABLES=glibc.cpu.hwcaps=-X,...):
# every program that the C library starts with it sees the features masked
# and picks the string-function variants such a processor gets. Masking only
# removes features, so a level above this processor's is this processor.
#   processor_levels   NAME=TUNABLE, from the newest to the baseline
#   older_processor    the baseline's tunable (x86-64-v1: SSE2, nothing newer)
above_v3=-AVX512F,-AVX512BW,-AVX512CD,-AVX512DQ,-AVX512VL,-AVX512ER,-AVX512PF
# v3's own, and what processors of v2 alone lack with them (ERMS, FSRM).
v3=-AVX,-AVX2,-BMI1,-BMI2,-LZCNT,-MOVBE,-FMA,-F16C,-AVX_Fast_Unaligned_Load,-ERMS,-FSRM,-RTM
v2=-SSE4_1,-SSE4_2,-POPCNT
between_v1_and_v2=-SSSE3
processor_levels=(
  "x86-64-v3=glibc.cpu.hwcaps=$above_v3"
  "x86-64-v2=glibc.cpu.hwcaps=$above_v3,$v3"
  "between x86-64-v1 and v2 (SSSE3)=glibc.cpu.hwcaps=$above_v3,$v3,$v2"
  "x86-64-v1=glibc.cpu.hwcaps=$above_v3,$v3,$v2,$between_v1_and_v2,-Fast_Unaligned_Copy"
)
older_processor=${processor_levels[-1]#*=}
