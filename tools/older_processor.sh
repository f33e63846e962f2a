# Sourced by the scripts in tools/: `older_processor`, glibc's hwcaps tunable
# as on an older x86-64 processor (the baseline: SSE2; no AVX, AVX2, AVX-512,
# ERMS...). Every program that the C library starts with it in GLIBC_TUNABLES
# sees those features masked and picks other string-function variants.
older_processor=glibc.cpu.hwcaps=-AVX,-AVX2,-AVX512F,-AVX512BW,-AVX512CD,-AVX512DQ,-AVX512VL,-ERMS,-FSRM,-BMI1
older_processor+=,-BMI2,-LZCNT,-MOVBE,-SSE4_1,-SSE4_2,-SSSE3,-POPCNT,-RTM,-AVX_Fast_Unaligned_Load,-Fast_Unaligned_Copy
