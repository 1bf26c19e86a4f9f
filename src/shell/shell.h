// Temporary exit to the command processor.
#pragma once

void dosShell();
