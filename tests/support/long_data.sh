# long_data FILE VARIABLES [CONSTANT]: writes the data of the long-fit tests to FILE:
# 9000 records (the limit of braxel-soft) of CASE and VARIABLES variables X1, X2, ...
# drawn from a fixed seed, the log odds of a case -0.5 plus 0.05 times the sum of
# (v mod 3 - 1) X_v. With CONSTANT given, a column holding that value in every record
# stands between CASE and X1: a model of it alone has a singular matrix.
long_data() {
    awk -v n=9000 -v k="$2" -v constant="${3-}" 'BEGIN {
        seed = 12345
        for (r = 1; r <= n; r++) {
            line = constant == "" ? "" : " " constant; eta = -0.5
            for (v = 1; v <= k; v++) {
                seed = (seed * 1103515245 + 12345) % 2147483648
                x = int(seed / 65536) % 100 / 10.0
                eta += (v % 3 - 1) * 0.05 * x
                line = line " " x
            }
            seed = (seed * 1103515245 + 12345) % 2147483648
            print ((int(seed / 65536) % 1000) / 1000.0 < 1 / (1 + exp(-eta)) ? 1 : 0) line
        }
    }' > "$1"
}

# fit_x1_x2: at the main menu, fits X1 X2 with the settings in force and passes its
# estimates, odds-ratio and closing screens (the tmux helpers and an `answer` function
# of the calling script).
fit_x1_x2() {
    menu_choice 1
    answer "Enter variable names using blanks as separators" "X1 X2"
    wait_for "Z-SCORE" 30 || fail "no estimates screen for X1 X2"
    keys Space
    wait_for "REF.CATEG." || fail "no odds-ratio screen"
    keys Space
    close_closing_screen
}
