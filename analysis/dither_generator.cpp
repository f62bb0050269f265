#include "analysis/dither_generator.h"

TDitherGenerator &DitherGenerator()
{
    static TDitherGenerator generator;
    return generator;
}
