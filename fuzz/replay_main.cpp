// Runs the fuzz target once over each file named on the command line, so
// that a corpus (or a crash found by the fuzzer) can be replayed by any
// compiler's build, with or without libFuzzer.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot be read\n";
            return 1;
        }
        std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        // Each file is tried with every setting.
        for (unsigned settings = 0; settings < 32; ++settings) {
            std::vector<std::uint8_t> input;
            input.push_back(static_cast<std::uint8_t>(settings));
            input.insert(input.end(), bytes.begin(), bytes.end());
            LLVMFuzzerTestOneInput(input.data(), input.size());
        }
    }
    std::cout << "replayed " << argc - 1 << " inputs\n";
    return 0;
}
