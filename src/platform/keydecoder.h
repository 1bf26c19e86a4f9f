// The key decoder: bytes from a terminal or a keystroke file in, program key codes out.
// It is pure (no input of its own), so the terminal device and the scripted-input reader
// share it and tests can feed it bytes.
#pragma once

#include <cstddef>

// Results besides a key code.
constexpr int keyIncomplete = -1;   // the bytes may begin a longer sequence: wait for more
constexpr int keyNothing = -2;      // bytes consumed without a key (unknown sequence, non-ASCII)

struct KeyDecoder {
    bool afterCarriageReturn;   // a line feed right after a carriage return is swallowed
};

// Decodes the first key of bytes[0..count). used is set to the bytes consumed (0 only
// for keyIncomplete). final says no more bytes will follow soon (end of input, or the
// short wait after Esc ran out): then an unfinished sequence is a lone Esc.
//
// Enter is CR, LF or CR LF; DEL (127) and BS are Backspace; Esc sequences of the usual
// terminals (xterm, VT220, the Linux console, rxvt, tmux) give Home, End, Ins, Del,
// PgUp, PgDn, the arrows and F1..F10; bytes of 128 and above are dropped, since key
// codes from 128 up mean extended keys.
int decodeKey(KeyDecoder& decoder, const unsigned char* bytes, std::size_t count, bool final,
              std::size_t& used);
