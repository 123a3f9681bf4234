// tyxrender: renders a report to a PDF or PNG file without a window.

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    (void)argv;
    if (argc < 3) {
        std::fprintf(stderr, "usage: tyxrender INPUT OUTPUT.pdf|OUTPUT.png [--page N] [--zoom Z]\n");
        return EXIT_FAILURE;
    }
    std::fprintf(stderr, "tyxrender: rendering is not available in this build\n");
    return EXIT_FAILURE;
}
