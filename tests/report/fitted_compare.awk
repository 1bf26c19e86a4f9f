# Compares a per-record table (--fitted) with the reference lines of one model in
# tests/estimation/reference/diagnostics.txt ("MODEL rec RECORD SET OUTCOME" and nine
# figures, NA where a figure does not exist). Every record must be there once, with its
# set and outcome, and every figure within a relative 1e-8 (absolute below 1e-4).
# usage: awk -v model=U1 -f fitted_compare.awk diagnostics.txt FILE.csv
function abs(x) { return x < 0 ? -x : x }
FNR == NR {
    if ($1 == model && $2 == "rec") { n++; line[$3] = $0 }
    next
}
FNR == 1 { FS = ","; $0 = $0; next }
{
    split(line[$1], ref, " ")
    if (!($1 in line)) { print "record " $1 " not in the reference"; bad++; next }
    if ($1 in seen) { print "record " $1 " twice"; bad++ }
    seen[$1] = 1
    if (ref[4] != "NA" && $2 + 0 != ref[4] + 0) { print "record " $1 ": set " $2 ", R " ref[4]; bad++ }
    if ($3 + 0 != ref[5] + 0) { print "record " $1 ": outcome " $3 ", R " ref[5]; bad++ }
    for (i = 4; i <= 12; i++) {
        want = ref[i + 2]
        if (want == "NA") {
            if ($i != "") { print "record " $1 " column " i ": " $i ", R NA"; bad++ }
            continue
        }
        scale = abs(want) > 1e-4 ? abs(want) : 1e-4
        if ($i == "" || abs($i - want) > 1e-8 * scale) { print "record " $1 " column " i ": " $i ", R " want; bad++ }
    }
    rows++
}
END {
    if (rows != n) { print rows " rows, R " n; bad++ }
    exit bad > 0
}
