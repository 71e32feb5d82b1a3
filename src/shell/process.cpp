/*
 * Holds the single ProcessState instance every shell file shares.
 */
#include "shell/process.h"

ProcessState proc;
