// Runs a fuzz target over each file named on the command line, so that a
// corpus (or a finding of the fuzzer) can be replayed by any compiler's
// build, with or without libFuzzer.
//
//   replay FILE...        each file is a document, tried with every setting
//                         (each value of the settings byte put before it);
//   replay --raw FILE...  each file is a whole fuzz input, settings byte
//                         included, run once as the fuzzer ran it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    int first = 1;
    const bool raw = argc > 1 && std::strcmp(argv[1], "--raw") == 0;
    if (raw) {
        ++first;
    }
    for (int i = first; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot be read\n";
            return 1;
        }
        std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        if (raw) {
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            continue;
        }
        for (unsigned settings = 0; settings < 32; ++settings) {
            std::vector<std::uint8_t> input;
            input.push_back(static_cast<std::uint8_t>(settings));
            input.insert(input.end(), bytes.begin(), bytes.end());
            LLVMFuzzerTestOneInput(input.data(), input.size());
        }
    }
    std::cout << "replayed " << argc - first << " inputs\n";
    return 0;
}
