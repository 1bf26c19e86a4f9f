// The temporary exit is not built yet: the menu choice returns at once.
#include "shell/shell.h"

void dosShell() {}
