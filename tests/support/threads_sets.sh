# The matched-set data and session of the thread tests, sourced by them.
# write_thread_sets: sets.dat, SET CASE X1..X20 in 300 sets of 20 (5 cases each): sums of
# uniforms written with three decimals, the cases shifted on the first three terms.
# thread_session_keys: the keys that load it, choose the conditional method on SET, fit
# X1..X20 with the report to REPORT.TXT and leave.
write_thread_sets() {
    awk 'BEGIN {
        srand(16)
        for (s = 1; s <= 300; ++s)
            for (j = 1; j <= 20; ++j) {
                line = s " " (j <= 5)
                for (v = 1; v <= 20; ++v) {
                    x = rand() + rand() + rand() - 1.5 + (j <= 5 && v <= 3 ? 0.3 : 0)
                    line = line " " sprintf("%.3f", x)
                }
                print line
            }
    }' > sets.dat
}

thread_session_keys() {
    local keys='sets.dat\r\r22\rSET\rCASE\r' v
    for ((v = 1; v <= 20; v++)); do keys+="X$v\\r"; done
    keys+='YCASE\r\rFREPORT.TXT\r5\r6SET\r81\r'
    for ((v = 1; v <= 20; v++)); do keys+="X$v "; done
    keys+='\rxxx13\rN'
    printf '%s' "$keys"
}
