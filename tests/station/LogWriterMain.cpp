// log_writer FILE share-read|share-read-write|exclusive: a logger that holds FILE open for
// appending, for the tests of reading a log that another program writes. Opens FILE,
// sharing it for reading, for reading and writing (as most Windows loggers do) or not at
// all, and prints "open", or "error CODE" and exits 1. Then appends each
// line of its standard input to the file with CR LF and prints "ok" after each. At the end
// of its input it closes the file and exits 0.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

int wmain(int argc, wchar_t* argv[])
{
    const std::wstring sharing = argc == 3 ? argv[2] : L"";
    DWORD shareMode = 0;
    if (sharing == L"share-read")
        shareMode = FILE_SHARE_READ;
    else if (sharing == L"share-read-write")
        shareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;
    else if (sharing != L"exclusive") {
        std::cerr << "usage: log_writer FILE share-read|share-read-write|exclusive\n";
        return 2;
    }
    const HANDLE file =
        ::CreateFileW(argv[1], FILE_APPEND_DATA, shareMode, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::cout << "error " << ::GetLastError() << std::endl;
        return 1;
    }
    std::cout << "open" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        line += "\r\n";
        DWORD written = 0;
        if (!::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
            written != line.size()) {
            std::cout << "error " << ::GetLastError() << std::endl;
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    return ::CloseHandle(file) ? 0 : 1;
}
