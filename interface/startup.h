// The one-time start-up sequence: tables, start position, keys, hash tables, input thread.
#pragma once

void RunStartupInitialization(bool launch_input_thread = true);
