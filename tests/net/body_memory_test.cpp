// An answer that cannot be stored for want of memory ends the request as the out-of-memory it is,
// thrown past libcurl's C frames only once libcurl has returned, and not as a body too large or a
// broken transfer. The memory runs out here because this program's operator new refuses large
// allocations of the requesting thread for a while; libcurl allocates with malloc and goes on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "net/http/web_request.h"
#include "tests/support/local_server.h"

namespace {

// While not zero, allocations of at least this many bytes by this thread fail.
thread_local std::size_t refused_from = 0;
thread_local int refusals = 0;

void* allocate(std::size_t size) {
    if (refused_from != 0 && size >= refused_from) {
        ++refusals;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* allocate(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

struct refusing_large_allocations {
    explicit refusing_large_allocations(std::size_t from) { refused_from = from; }
    ~refusing_large_allocations() { refused_from = 0; }
    refusing_large_allocations(const refusing_large_allocations&) = delete;
    refusing_large_allocations& operator=(const refusing_large_allocations&) = delete;
};

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t& t) noexcept { return allocate(size, t); }
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return allocate(size, t);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr std::size_t refused_size = 64 << 10;

// Where libstdc++ is a DLL (MinGW's may be), its string code allocates with its own operator new,
// which this program's does not replace.
bool strings_are_refused() {
    static const char bytes[refused_size] = {};
    const refusing_large_allocations refusing(refused_size);
    try {
        std::string s;
        s.append(bytes, sizeof bytes);
        return false;
    } catch (const std::bad_alloc&) {
        return true;
    }
}

TEST(BodyMemory, AnAnswerThatCannotBeStoredIsOutOfMemory) {
    if (!strings_are_refused()) GTEST_SKIP() << "std::string does not allocate with this new";
    // Both well within the body cap and libcurl's header limit, and past the refused size.
    const std::string body(1 << 20, 'b');
    const std::string content_type = "text/plain; x=" + std::string(80 << 10, 'x');
    test::local_server server([&](httplib::Server& s) {
        s.Get("/body", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "text/plain");
        });
        s.Get("/header", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content("short", content_type);
        });
    });
    struct row {
        const char* path;
        std::size_t text_size;
    };
    const row rows[] = {
        {"/body", body.size()},  // the body, stored as it arrives
        {"/header", 5},          // the Content-Type line, kept for decoding
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.path);
        refusals = 0;
        {
            const refusing_large_allocations refusing(refused_size);
            EXPECT_THROW(net::get(server.url(r.path)), std::bad_alloc);
        }
        EXPECT_GT(refusals, 0);
        // With the memory there, the same answer arrives whole.
        EXPECT_EQ(net::get(server.url(r.path)).text.size(), r.text_size);
    }
}

}  // namespace
