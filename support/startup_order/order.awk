# The start-up order of a static program, from what its toolchain's programs
# say of it (tarnova_startup_order.in runs them). Reads, each file a part, in
# this order:
#   1. its functions, "START SIZE NAME" (START in hex, SIZE as readelf
#      prints it), sorted by start and then name, so that of aliases the
#      first by name stands for the start;
#   2. `readelf -W -r`: each IRELATIVE relocation's addend is a resolver,
#      the last column under its header's "Symbol's Name + Addend";
#   3. `objdump -d --no-show-raw-insn`: direct calls and jumps, and the
#      function addresses that the resolvers take (their candidates);
#   4. lld's link map: which object file holds each piece of code and data,
#      in the columns its first line names ("VMA LMA Size Align Out In Symbol");
#   5. `objdump -s` of .tdata, .data and .data.rel.ro: the data's bytes;
#   6. and after: the emulator's logs of executed blocks (`-d exec,nochain`),
#      in the order the runs were made. Each part is read in one place below,
#      which states the forms it takes; a line that a part needs and that is
#      not of them is refused, naming the file and the line.
# Variables: depth (how many calls deep the callees are followed), variants
# (1 to place every candidate of the ifunc resolvers reached), first (names,
# separated by spaces, placed right after the functions entered), omit (names,
# separated by spaces, that neither file is to list), data_depth (how many
# pointers deep the data start-up reads is followed), order, objects, relro,
# cold and hot (the files written: the names in order; the objects that hold
# them, in the order of the first function each holds; the objects whose
# read-only-after-relocation data start-up reads; the size of the rest of
# that data, in bytes; the size of the code start-up may run, in bytes, as
# lld lays it out: .init, .fini and .iplt, then the pieces of .text that hold
# the functions counted as entered and the candidates of the first two lots,
# each piece whole at its alignment, in the order of its first function).
#
# The order: the functions that the runs entered, in the order first entered
# (an ifunc's candidate among them, as the models picked it); the functions
# named in `first`, which every real start runs and the emulator may not
# (Debian 12's qemu gives its guest no vDSO, whose set-up the C library runs
# on every real start), and which count as entered below; the other
# candidates of the resolvers, so that whichever a processor picks sits near
# what start-up runs: first those of resolvers with a candidate entered or
# called by a function named first, then those that an entered function
# calls, then the rest, each lot grouped by kind ("sse2" ones, then "avx2"
# ones...), and last the candidates for restricted transactional memory
# ("rtm"), which microcode updates have turned off on most processors that had
# it; then what the entered functions call directly, up to `depth` calls deep
# and through ifunc stubs too (what start-up runs on a processor of another
# make, say). Each function once.

# The address `text` (hex, with or without 0x and leading zeros) as a key.
function key(text) {
  text = tolower(text); sub(/^0x/, "", text); sub(/^0+/, "", text)
  return text == "" ? "0" : text
}

# The number `value` in hex, as a key.
function to_hex(value,    text) {
  text = ""
  for (; value > 0; value = int(value / 16)) text = substr("0123456789abcdef", value % 16 + 1, 1) text
  return text == "" ? "0" : text
}

function hex(text,    value, i) {
  text = tolower(text)
  sub(/^0x/, "", text)
  value = 0
  for (i = 1; i <= length(text); ++i) value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
  return value
}

# The last of the `count` ascending numbers of `starts` that is at most
# `address`, by its index, or 0.
function at_or_before(starts, count, address,    low, high, middle) {
  low = 1
  high = count
  while (low < high) {
    middle = int((low + high + 1) / 2)
    if (starts[middle] <= address) low = middle
    else high = middle - 1
  }
  return count > 0 && starts[low] <= address ? low : 0
}

# `offset` raised to a multiple of `alignment`.
function align_up(offset, alignment) {
  return offset + (alignment - offset % alignment) % alignment
}

# The index of the function that holds `address`, or 0.
function function_holding(address,    f) {
  f = at_or_before(start, functions, address)
  if (!f || address >= end[f]) return 0
  while (f > 1 && start[f - 1] == start[f]) --f  # the first name of its start
  return f
}

# The object file, as a linker script pattern, that holds the code at
# `address`, or "".
function object_holding(address,    p) {
  p = at_or_before(piece_start, pieces, address)
  return p && address < piece_end[p] ? piece_object[p] : ""
}

# Refuses the line being read, which is not `form`: what follows would be guessed.
function refuse(form) {
  print FILENAME ":" FNR ": not " form ": " $0 > "/dev/stderr"
  refused = 1; exit 1
}

# What a variant is for, from its name: "__memmove_avx_unaligned_erms" is an
# "avx_unaligned_erms" one.
function kind_of(name) {
  sub(/^_+/, "", name)
  return index(name, "_") ? substr(name, index(name, "_") + 1) : name
}

# Visits what function `f` calls, at `level` calls from an entered one.
function visit(f, level,    n, k, target, g) {
  if (level >= depth) return
  n = split(calls[f], target, " ")
  for (k = 1; k <= n; ++k) {
    g = target[k]
    if (g in level_of && level_of[g] <= level + 1) continue
    if (!(g in level_of)) callee[++callees] = g
    level_of[g] = level + 1
    visit(g, level + 1)
  }
}

# Appends function `f` to the order, unless it is there.
function place(f) {
  if (f in in_order) return
  in_order[f] = 1
  placed[++order_size] = f
}

# Appends the candidates of the groups of rank `wanted_rank` that the order
# lacks, by kind and then name; rank 3 is every group's "rtm" ones, which the
# other ranks leave out.
function place_variants(wanted_rank,    g, k, n, member, list, count, i, j, item, fields) {
  count = 0
  for (g in group_rank) {
    if (group_rank[g] != wanted_rank && wanted_rank != 3) continue
    n = split(group[g], member, " ")
    for (k = 1; k <= n; ++k) {
      if (member[k] in in_order || (kind_of(name[member[k]]) ~ /rtm/) != (wanted_rank == 3)) continue
      in_order[member[k]] = 1
      list[++count] = kind_of(name[member[k]]) " " name[member[k]] " " member[k]
    }
  }
  for (i = 2; i <= count; ++i) {  # a few dozen: insertion sort
    item = list[i]
    for (j = i - 1; j > 0 && list[j] > item; --j) list[j + 1] = list[j]
    list[j + 1] = item
  }
  for (i = 1; i <= count; ++i) {
    split(list[i], fields, " ")
    placed[++order_size] = fields[3]  # in_order already
  }
}

FNR == 1 { ++part }

part == 1 {  # "START SIZE NAME", as the driver writes it from readelf -s (SIZE decimal, or hex with 0x)
  ++functions
  start[functions] = hex($1)
  end[functions] = start[functions] + ($2 ~ /^0x/ ? hex($2) : $2)
  name[functions] = $3
  if (!(key($1) in function_at)) function_at[key($1)] = functions
  function_named[$3] = function_at[key($1)]
  all_named[$3] = all_named[$3] " " functions
  next
}

part == 2 && FNR == 1 {  # a function without a size ends where the next starts
  for (f = functions; f > 0; --f) {
    if (end[f] != start[f]) continue
    end[f] = start[f] + 1
    for (g = f + 1; g <= functions; ++g) {
      if (start[g] > start[f]) {
        end[f] = start[g]
        break
      }
    }
  }
}

part == 2 && $1 == "Offset" && $0 !~ /^ +Offset +Info +Type +Symbol's Value +Symbol's Name \+ Addend$/ {
  refuse("the header of readelf -r (Offset Info Type Symbol's Value Symbol's Name + Addend)")
}

part == 2 && $3 ~ /_IRELATIVE$/ {  # under its header: OFFSET INFO TYPE, the addend last (no symbol named)
  resolver = function_at[key($NF)]
  if (resolver) {
    is_resolver[resolver] = 1
    resolver_of_slot[key($1)] = resolver
  }
  next
}

# Field `j`, an address as objdump prints it (GNU's "4a1230", LLVM's "0x4a1230"), or a refusal.
function address_in(j, form) {
  return $j ~ /^(0x)?[0-9a-f]+$/ ? $j : refuse(form)
}

# The address that objdump names after "#", past field `i`, or "": GNU's
# "# 4a1230 <name>", LLVM's "# 0x4a1230 <name>" (not its "# imm = 0x10").
function after_hash(i) {
  for (++i; i < NF; ++i) if ($i == "#") return $(i + 1) ~ /^(0x)?[0-9a-f]+$/ ? $(i + 1) : ""
  return ""
}

# An aarch64 operand's number, "#0x1f0" or "#496" (as loads print it), with its "]" or "]!", or "".
function immediate(text,    sign) {
  sub(/\]!?$/, "", text)
  sign = sub(/^#-/, "#", text) ? -1 : 1
  if (text ~ /^#0x[0-9a-f]+$/) return sign * hex(substr(text, 2))
  return text ~ /^#[0-9]+$/ ? sign * substr(text, 2) : ""
}

part == 3 {  # headings, "ADDRESS <NAME>:" and its instructions, "ADDRESS: OP OPERANDS"
  if ($0 ~ /^[0-9a-f]+ <.+>:$/) {  # a symbol's first instruction follows
    current = function_at[key($1)] + 0
    for (r in page) delete page[r]
    next
  }
  if ($1 == "Disassembly" && $3 == "section") section = $4
  if ($0 !~ /^ *[0-9a-f]+:/) {  # else only headings, elisions and LLVM's comments continued
    if ($0 !~ /^(|Disassembly of section .*:|[^ ].*:[ \t]+file format .*|[ \t]+(#.*|\.\.\.))$/) refuse("a line of objdump -d")
    next
  }
  address = key(substr($1, 1, length($1) - 1))
  for (i = 2; i < NF && $i ~ /^(bnd|notrack|ds|cs|rex|data16)$/; ++i) {}
  op = $i
  operand = $(i + 1)
  # The addresses an instruction names: objdump's after "#" (a RIP-relative
  # operand), adr's, and adrp's page plus add's, ldr's or str's offset. A
  # resolver's are its candidates, every function's what its data may be, a
  # stub's ("jmp *X(%rip) # SLOT", or adrp and ldr) the ifunc's slot.
  taken = after_hash(i)
  if (op == "adr") taken = $(i + 2) ~ /^#/ ? to_hex(hex(address) + immediate($(i + 2))) : address_in(i + 2, "adr X, ADDRESS")
  else if (op == "adrp") {
    sub(/,$/, "", operand)
    page[operand] = hex(address_in(i + 2, "adrp X, PAGE"))
    stub_start = address
  } else if (op == "add" && immediate($(i + 3)) != "") {
    base = substr($(i + 2), 1, length($(i + 2)) - 1)  # "x0,"
    if (base in page) taken = to_hex(page[base] + immediate($(i + 3)))
  } else if (op ~ /^(ldr|str)/ && $(i + 2) ~ /^\[x[0-9]+[],]$/) {
    base = substr($(i + 2), 2, length($(i + 2)) - 2)
    offset = $(i + 2) ~ /]$/ ? 0 : immediate($(i + 3))
    if (base in page && offset != "") taken = to_hex(page[base] + offset)
  }
  stub = section == ".iplt:" && (op == "ldr" || op ~ /^jmpq?$/ && operand ~ /^\*/)
  if (taken == "" && (stub || op ~ /^lea/ && operand ~ /\(%rip\)/)) refuse("an address read: lea X(%rip) # ADDRESS, or a stub's jmp *X(%rip) # SLOT or ldr X, [X, #OFFSET]")
  if (stub) slot_of_stub[op == "ldr" ? stub_start : address] = key(taken)
  if (section == ".iplt:" || !current) next
  if (op ~ /^(call|callq|jmp|jmpq|bl|b)$/ && operand !~ /^\*/) {  # not x86-64's indirect "*%rax"
    calls[current] = calls[current] " " key(address_in(i + 1, "a call or jump to an ADDRESS"))
    next
  }
  if (taken == "") next
  refs[current] = refs[current] " " key(taken)
  if (current in is_resolver) {
    g = function_at[key(taken)]
    if (g && g != current && !index(group[current] " ", " " g " ")) group[current] = group[current] " " g
  }
  next
}

part == 4 && FNR == 1 {  # lld's header names the columns: an output section under Out, an input section under In
  if ($0 !~ /^ +VMA +LMA +Size +Align +Out +In +Symbol$/) refuse("the header of lld's map (VMA LMA Size Align Out In Symbol)")
  out_column = index($0, " Out ") + 1
  in_column = index($0, " In ") + 1
  next
}

part == 4 {  # VMA LMA SIZE ALIGN, then an output section, or an input section, or a symbol
  if ($1 !~ /^[0-9a-f]+$/) next
  if (substr($0, out_column, 1) != " ") {
    output = substr($0, out_column)
    output_size[output] = hex($3)
    output_align[output] = $4 > 0 ? $4 : 1
  }
  if (substr($0, out_column, in_column - out_column) ~ /[^ ]/ || substr($0, in_column, 1) == " ") next
  file = substr($0, in_column)
  sub(/:\([^(]*\)$/, "", file)
  sub(/.*\//, "", file)  # "libc.a(memset.o)" is "*libc.a:memset.o"
  if (file ~ /\)$/) {
    sub(/\(/, ":", file)
    sub(/\)$/, "", file)
  }
  if (output ~ /^(\.text|\.init|\.fini)$/) {
    ++pieces
    piece_start[pieces] = hex($1)
    piece_end[pieces] = piece_start[pieces] + hex($3)
    piece_object[pieces] = "*" file
    piece_align[pieces] = $4 > 0 ? $4 : 1
    piece_in_text[pieces] = output == ".text"
  } else if (output ~ /^(\.tdata|\.data|\.data\.rel\.ro)$/ && hex($3) > 0) {
    ++data_pieces
    data_start[data_pieces] = hex($1)
    data_end[data_pieces] = data_start[data_pieces] + hex($3)
    data_object[data_pieces] = "*" file
    data_relro[data_pieces] = output == ".data.rel.ro"
    data_align[data_pieces] = $4 > 0 ? $4 : 1
    if (output == ".tdata") {  # the TLS image, which every start copies
      hot_data[data_pieces] = 0
      queue[++queued] = data_pieces
    }
  }
  next
}

part == 5 {  # `objdump -s` of .tdata, .data and .data.rel.ro: headings, ADDRESS, up to 16 bytes in groups of 4, ASCII
  if ($0 ~ /^(|Contents of section .*:|[^ ].*:[ \t]+file format .*)$/) next
  bytes = substr($0, length($1) + 3, 35)
  if ($0 !~ /^ [0-9a-f]+ / || bytes !~ /^[0-9a-f]+( [0-9a-f]+)* *$/ || substr($0, length($1) + 38, 2) != "  ") refuse("a line of objdump -s")
  gsub(/ /, "", bytes); dumped = hex($1)
  for (i = 0; i < length(bytes); i += 2) {  # by 16-byte line of memory, as a section may start anywhere (" ": not dumped)
    at = dumped + i / 2; line = at - at % 16; held = line in line_bytes ? line_bytes[line] : sprintf("%32s", "")
    line_bytes[line] = substr(held, 1, at % 16 * 2) substr(bytes, i + 1, 2) substr(held, at % 16 * 2 + 3)
  }
  next
}

$1 == "Trace" {  # the lines of the emulator's log, each block once: the driver kept no others
  if ($4 !~ /^\[[0-9a-f]+\/[0-9a-f]+\/[0-9a-f]+\/[0-9a-f]+\]$/) refuse("a line of qemu's log (Trace CPU: HOST [CS_BASE/PC/FLAGS/CFLAGS] SYMBOL)")
  split($4, field, "/"); pc = field[2]
  if (pc in seen_pc) next
  seen_pc[pc] = 1
  f = function_holding(hex(pc))
  if (f && !(f in level_of)) {
    level_of[f] = 0
    entered[++entered_count] = f
  }
}

END {
  if (refused) exit 1
  if (entered_count == 0) {
    print "the runs entered none of the program's functions" > "/dev/stderr"
    exit 1
  }
  for (f in calls) {  # the functions called, a call through a stub calling every candidate
    n = split(calls[f], target, " ")
    calls[f] = ""
    for (k = 1; k <= n; ++k) {
      g = function_at[target[k]]
      if (g && g != f) calls[f] = calls[f] " " g
      if (target[k] in slot_of_stub) calls[f] = calls[f] group[resolver_of_slot[slot_of_stub[target[k]]]]
    }
  }
  # The functions named first run on every real start, as if entered.
  n = split(first, first_list, " ")
  for (k = 1; k <= n; ++k) {
    f = function_named[first_list[k]]
    if (!f) continue
    split(calls[f], called, " ")
    for (c in called) called_first[called[c]] = 1
    if (f in level_of) continue  # entered, and placed as entered
    level_of[f] = 0
    firsts[++first_count] = f
  }
  for (k = 1; k <= entered_count; ++k) visit(entered[k], 0)
  for (k = 1; k <= first_count; ++k) visit(firsts[k], 0)

  # The groups of candidates that start-up reaches, by rank: 0, with a
  # candidate entered or called by a function named first; 1, called by an
  # entered one; 2, the rest. Rank 3 holds the candidates for restricted
  # transactional memory ("rtm"), which microcode updates have turned off on
  # most processors that had it, of every group.
  for (g in group) {
    n = split(group[g], member, " ")
    for (k = 1; k <= n; ++k) {
      if (!(member[k] in level_of)) continue
      rank = level_of[member[k]] == 0 || member[k] in called_first ? 0 : level_of[member[k]] == 1 ? 1 : 2
      if (!(g in group_rank) || rank < group_rank[g]) group_rank[g] = rank
    }
  }
  for (k = 1; k <= entered_count; ++k) place(entered[k])
  for (k = 1; k <= first_count; ++k) place(firsts[k])
  if (variants) for (rank = 0; rank <= 1; ++rank) place_variants(rank)
  hot_count = order_size
  if (variants) for (rank = 2; rank <= 3; ++rank) place_variants(rank)
  for (k = 1; k <= callees; ++k) place(callee[k])

  # The read-only-after-relocation data that start-up reads, as far as the
  # program says: what the functions counted as entered name, and what that
  # data and the TLS image point to (8-byte little-endian words), to
  # `data_depth` steps.
  for (f = 1; f <= functions; ++f) {
    if (!(f in level_of) || level_of[f] != 0) continue
    n = split(refs[f], named, " ")
    for (k = 1; k <= n; ++k) {
      d = at_or_before(data_start, data_pieces, hex(named[k]))
      if (d && hex(named[k]) < data_end[d] && !(d in hot_data)) {
        hot_data[d] = 0
        queue[++queued] = d
      }
    }
  }
  for (q = 1; q <= queued; ++q) {
    d = queue[q]
    if (hot_data[d] >= data_depth) continue
    for (w = data_start[d] + (8 - data_start[d] % 8) % 8; w + 8 <= data_end[d]; w += 8) {
      line = w - w % 16
      if (!(line in line_bytes)) continue
      word = substr(line_bytes[line], (w - line) * 2 + 1, 16)
      if (word ~ / /) continue
      value = 0
      for (b = 15; b >= 1; b -= 2) value = value * 256 + hex(substr(word, b, 2))
      e = at_or_before(data_start, data_pieces, value)
      if (e && value < data_end[e] && !(e in hot_data)) {
        hot_data[e] = hot_data[d] + 1
        queue[++queued] = e
      }
    }
  }
  for (q = 1; q <= queued; ++q) {
    d = queue[q]
    if (data_relro[d] && !(data_object[d] in relro_listed)) print data_object[d] > relro
    relro_listed[data_object[d]] = 1
  }
  for (d = 1; d <= data_pieces; ++d) {  # the rest's size, each piece at its alignment
    if (!data_relro[d] || data_object[d] in relro_listed) continue
    cold_size += data_end[d] - data_start[d] + (data_align[d] - (data_end[d] - data_start[d]) % data_align[d]) % data_align[d]
  }
  print cold_size + 0 > cold

  split(omit, omitted_list, " ")
  for (k in omitted_list) omitted[omitted_list[k]] = 1
  # The code start-up may run: lld puts the pieces of .text that hold a
  # function of a name the order lists first, in the order of their first
  # such name, and a name moves every function of that name (static ones of
  # several objects).
  hot_size = 0
  n = split(".init .fini .iplt", before_text, " ")
  for (k = 1; k <= n; ++k) {
    if (before_text[k] in output_size) hot_size = align_up(hot_size, output_align[before_text[k]]) + output_size[before_text[k]]
  }
  hot_size = align_up(hot_size, ".text" in output_align ? output_align[".text"] : 1)
  for (k = 1; k <= hot_count; ++k) {
    if (name[placed[k]] in omitted) continue
    n = split(all_named[name[placed[k]]], same, " ")
    for (i = 1; i <= n; ++i) {
      p = at_or_before(piece_start, pieces, start[same[i]])
      if (!p || start[same[i]] >= piece_end[p] || !piece_in_text[p] || p in piece_placed) continue
      piece_placed[p] = 1
      hot_size = align_up(hot_size, piece_align[p]) + piece_end[p] - piece_start[p]
    }
  }
  print hot_size > hot
  for (k = 1; k <= order_size; ++k) {
    if (name[placed[k]] in omitted) continue
    if (!(name[placed[k]] in written)) print name[placed[k]] > order
    written[name[placed[k]]] = 1
    file = object_holding(start[placed[k]])
    if (file != "" && !(file in listed)) print file > objects
    listed[file] = 1
  }
}
