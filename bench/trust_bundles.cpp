#include "bench/trust_bundles.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

trust_bundles::trust_bundles() : one_certificate(authority.cert_file) {
    char path[] = "/tmp/orlumen-bench-bundle-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) throw std::runtime_error("no temporary file for the bundle");
    close(fd);
    system_size = path;
    std::ofstream out(system_size, std::ios::binary | std::ios::trunc);
    out << read_file(system_bundle_file) << '\n' << read_file(one_certificate);
    if (!out.flush()) throw std::runtime_error("cannot write " + system_size);
}

trust_bundles::~trust_bundles() { std::remove(system_size.c_str()); }

const trust_bundles& bundles() {
    static const trust_bundles made;
    return made;
}

}  // namespace bench
