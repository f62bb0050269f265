// The metafile converter: a metafile on standard input, its drawing as SVG on standard
// output. The program asks for the kind ("emf" or "wmf") as its one argument; enhanced
// metafiles go through libemf2svg, plain ones through our own reader (app/wmf_svg.h). It runs
// apart from the program because the decoder is not hardened against damaged files: whatever
// happens to it here (a crash, a hang, a flood of output) the program sees only a failed
// conversion. Its input, its memory and its time are limited.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/wmf_svg.h"

#include <sys/resource.h>
#include <unistd.h>

extern "C" {
#include <emf2svg.h>
}

namespace
{
constexpr size_t kMaxInput = size_t(32) * 1024 * 1024;
constexpr size_t kMaxOutput = size_t(64) * 1024 * 1024;
constexpr unsigned kSeconds = 10;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

void Limit()
{
    // The sanitizers reserve far more address space than they use: only outside them.
    if (!kSanitized) {
        rlimit space{};
        space.rlim_cur = space.rlim_max = rlim_t(1) << 30;
        setrlimit(RLIMIT_AS, &space);
    }
    rlimit cpu{};
    cpu.rlim_cur = cpu.rlim_max = kSeconds;
    setrlimit(RLIMIT_CPU, &cpu);
    alarm(kSeconds);
}

bool ReadInput(std::vector<char> &input)
{
    char block[65536];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, block, sizeof block);
        if (n == 0)
            return !input.empty();
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (input.size() + size_t(n) > kMaxInput)
            return false;
        input.insert(input.end(), block, block + n);
    }
}

bool WriteAll(const char *data, size_t length)
{
    while (length > 0) {
        const ssize_t n = write(STDOUT_FILENO, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        length -= size_t(n);
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    Limit();
    if (argc != 2 || (std::strcmp(argv[1], "emf") != 0 && std::strcmp(argv[1], "wmf") != 0))
        return 2;
    std::vector<char> input;
    if (!ReadInput(input))
        return 3;
    if (std::strcmp(argv[1], "wmf") == 0) {
        std::string svg;
        if (!WmfToSvg(input, svg) || svg.size() > kMaxOutput)
            return 4;
        return WriteAll(svg.data(), svg.size()) ? 0 : 5;
    }
    char nameSpace[] = "";
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.svgDelimiter = true;
    char *out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(input.data(), input.size(), &out, &length, &options);
    if (ok != 1 || !out || length == 0 || length > kMaxOutput) {
        std::free(out);
        return 4;
    }
    const bool written = WriteAll(out, length);
    std::free(out);
    return written ? 0 : 5;
}
