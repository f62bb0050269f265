/*
 * Hands the command line to runCytoquill and returns its result as exit status.
 */
#include "shell/ui/application.h"

int main(int argc, char **argv)
{
    return runCytoquill(argc, argv);
}
