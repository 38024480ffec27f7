// overprint-send: sends one message of field names and values to the listener of a running
// Overprint and prints its reply. The message is a header element followed by NAME<TAB>VALUE
// pairs; see the manual's integration section.

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Goes through convert() like the names and values, so the whole message is in one code page.
const char kHeader[] = "overprint-send";
// Used only to decide on a warning; a longer message is still sent whole.
const size_t kListenerReadSize = 1024;

void usage(FILE *to)
{
    fputs(
        "Usage: overprint-send [--host HOST] [--port PORT] [--encoding NAME] [--timeout SECONDS]\n"
        "                      NAME=VALUE...\n"
        "Sends the values to the open document of a running Overprint and prints the reply.\n"
        "  --host HOST        where Overprint runs (default 127.0.0.1)\n"
        "  --port PORT        its listener port, the ListenPort setting (default 8086)\n"
        "  --encoding NAME    code page of the message, as set in ListenCodePage\n"
        "                     (default UTF-8; any name iconv knows, such as CP1252 or GBK)\n"
        "  --timeout SECONDS  how long to wait for the reply (default 30; 0 waits for ever)\n",
        to);
}

[[noreturn]] void fail(const std::string &message)
{
    fprintf(stderr, "overprint-send: %s\n", message.c_str());
    exit(1);
}

// Depends on main having called setlocale first, since before that nl_langinfo describes the plain
// C locale. ANSI_X3.4-1968 is the name glibc gives to ASCII; UTF-8 contains ASCII, so reading such
// arguments as UTF-8 changes nothing for plain text and also lets other characters through.
std::string localeCodeSet()
{
    const char *codeSet = nl_langinfo(CODESET);
    if (!codeSet || !*codeSet || strcmp(codeSet, "ANSI_X3.4-1968") == 0)
        return "UTF-8";
    return codeSet;
}

// Converts `text` from one code page to another. With `lenient`, bytes that do not convert
// become `replacement`; otherwise the first of them ends the program with a message.
std::string convert(const std::string &text, const std::string &from, const std::string &to,
                    bool lenient, const std::string &replacement)
{
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        fail("cannot convert from " + from + " to " + to);
    std::string result;
    // The size is a guess and not a limit: when the buffer fills, the loop below empties it and
    // goes on. A text of 3 bytes gets 28.
    std::vector<char> out(text.size() * 4 + 16);
    char *in = const_cast<char *>(text.data());
    size_t inLeft = text.size();
    bool flushing = false;
    // Runs in two phases: first the text is converted, then a call without input lets iconv write
    // whatever a stateful code page needs to return to its initial state. For example, a lenient
    // "A\xFFB" from UTF-8 yields "A", then the replacement for the bad byte, then "B".
    for (;;) {
        char *o = out.data();
        size_t oLeft = out.size();
        const size_t status = flushing ? iconv(cd, nullptr, nullptr, &o, &oLeft)
                                       : iconv(cd, &in, &inLeft, &o, &oLeft);
        // Comes before the status check because iconv may have written good output ahead of the
        // point where it stopped.
        result.append(out.data(), size_t(o - out.data()));
        if (status != size_t(-1)) {
            if (flushing)
                break;
            flushing = true;
            continue;
        }
        // Only the output buffer was full. iconv has already moved in and inLeft forward, so the
        // next round resumes where this one ended.
        if (errno == E2BIG)
            continue;
        if (!lenient) {
            iconv_close(cd);
            fail("the text \"" + text + "\" cannot be written in " + to);
        }
        // Added as it stands, without conversion, so it must already be valid in the target code
        // page.
        result += replacement;
        // EINVAL means the text ends in the middle of a character. No more bytes will come to
        // complete it, so the rest gets one replacement. Any other bad sequence is skipped one
        // byte at a time and may yield several.
        if (errno == EINVAL || inLeft == 0)
            flushing = true;
        else {
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return result;
}

// Accepts both "--port 9000" and "--port=9000". In the first form it moves i on to the value, so
// the caller's loop does not read it again as an argument. Returns false, with nothing changed,
// when argv[i] is not this option.
bool takeValue(int argc, char **argv, int &i, const char *option, std::string &value)
{
    const size_t length = strlen(option);
    if (strcmp(argv[i], option) == 0) {
        if (i + 1 >= argc)
            fail(std::string(option) + " needs a value");
        value = argv[++i];
        return true;
    }
    // The check for '=' right after the name keeps a longer word such as "--portable=1" from
    // matching "--port".
    if (strncmp(argv[i], option, length) == 0 && argv[i][length] == '=') {
        value = argv[i] + length + 1;
        return true;
    }
    return false;
}

// Tries the addresses in the order getaddrinfo gives them and returns the first socket that
// connects, which the caller must close. If none does, the error reported is that of the last
// attempt.
int connectTo(const std::string &host, const std::string &port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int status = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (status != 0)
        fail("cannot find " + host + ": " + gai_strerror(status));
    std::string lastError = "no address";
    int fd = -1;
    for (addrinfo *a = found; a; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastError = strerror(errno);
            continue;
        }
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0)
            break;
        lastError = strerror(errno);
        close(fd);
        // After the loop a negative fd means that no address worked; without this reset the closed
        // descriptor would be returned.
        fd = -1;
    }
    freeaddrinfo(found);
    if (fd < 0)
        fail("cannot connect to " + host + " port " + port + ": " + lastError +
             " (is Overprint running with its listener on?)");
    return fd;
}

} // namespace

// Arguments are checked and the message is fully converted before connecting, so a mistake in them
// ends the program before anything is sent.
int main(int argc, char **argv)
{
    setlocale(LC_ALL, "");
    std::string host = "127.0.0.1";
    std::string port = "8086";
    std::string encoding = "UTF-8";
    std::string timeoutText = "30";
    std::vector<std::string> pairs;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && (arg == "-h" || arg == "--help")) {
            usage(stdout);
            return 0;
        }
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (options &&
            (takeValue(argc, argv, i, "--host", host) || takeValue(argc, argv, i, "--port", port) ||
             takeValue(argc, argv, i, "--encoding", encoding) ||
             takeValue(argc, argv, i, "--timeout", timeoutText)))
            continue;
        // An argument with a dash and an equals sign passes on as a pair: "-x=1" sets the name
        // "-x".
        if (options && arg.size() > 1 && arg[0] == '-' && arg.find('=') == std::string::npos) {
            usage(stderr);
            fail("unknown option " + arg);
        }
        const size_t equals = arg.find('=');
        if (equals == std::string::npos) {
            usage(stderr);
            fail("\"" + arg + "\" is not NAME=VALUE");
        }
        if (arg.find('\t') != std::string::npos)
            fail("\"" + arg + "\" holds a tab, which separates the names and values of a message");
        pairs.push_back(arg);
    }

    char *end = nullptr;
    const long portNumber = strtol(port.c_str(), &end, 10);
    if (port.empty() || *end || portNumber < 1 || portNumber > 65535)
        fail("the port \"" + port + "\" is not a number from 1 to 65535");
    const long timeout = strtol(timeoutText.c_str(), &end, 10);
    // The test for empty text matters because strtol gives 0 for it, which would mean waiting for
    // ever. The upper bound keeps the milliseconds passed to poll within an int.
    if (timeoutText.empty() || *end || timeout < 0 || timeout > 86400)
        fail("the timeout \"" + timeoutText + "\" is not a number of seconds");

    // The message needs one direction and the reply the other, so both are tried before
    // connecting.
    for (const char *direction : {"to", "from"}) {
        const bool to = strcmp(direction, "to") == 0;
        iconv_t probe =
            to ? iconv_open(encoding.c_str(), "UTF-8") : iconv_open("UTF-8", encoding.c_str());
        if (probe == reinterpret_cast<iconv_t>(-1))
            fail("the encoding \"" + encoding + "\" is not known");
        iconv_close(probe);
    }

    const std::string argumentCodeSet = localeCodeSet();
    std::string message = convert(kHeader, argumentCodeSet, encoding, false, "");
    for (const std::string &pair : pairs) {
        const size_t equals = pair.find('=');
        // Splits at the first equals sign only: "Size=a=b" becomes the name "Size" and the value
        // "a=b". The tab goes before each part, so the message does not end in one.
        for (const std::string &part : {pair.substr(0, equals), pair.substr(equals + 1)}) {
            message += convert("\t", argumentCodeSet, encoding, false, "");
            message += convert(part, argumentCodeSet, encoding, false, "");
        }
    }
    if (message.size() > kListenerReadSize)
        fprintf(stderr,
                "overprint-send: warning: the message is %zu bytes; Overprint reads at most %zu "
                "bytes at a time, so it arrives in pieces and values may be cut\n",
                message.size(), kListenerReadSize);

    const int fd = connectTo(host, port);
    size_t sent = 0;
    while (sent < message.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error that can be reported, where SIGPIPE would end the program
        // silently.
        const ssize_t n = send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(std::string("cannot send the message: ") + strerror(errno));
        }
        sent += size_t(n);
    }
    // Our end of the sending tells the listener we are done: it closes once it has answered,
    // and the window applies the values right after.
    shutdown(fd, SHUT_WR);

    std::string reply;
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The timeout applies to each wait and not to the whole reply: it starts afresh after
        // every piece received.
        const int ready = poll(&p, 1, timeout == 0 ? -1 : int(timeout * 1000));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            fail("no answer from Overprint within " + timeoutText + " seconds");
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(std::string("the connection broke: ") + strerror(errno));
        }
        // The reply carries no length; the other side closing the connection is what marks its
        // end.
        if (n == 0)
            break;
        reply.append(buffer, size_t(n));
    }
    close(fd);
    if (reply.empty())
        fail("Overprint closed the connection without a reply");
    const std::string shown = convert(reply, encoding, localeCodeSet(), true, "?");
    // Overprint answers each piece of a message with OK and nothing else. Anything other is
    // another program on that port, which has not taken the values.
    std::string text = convert(reply, encoding, "UTF-8", true, "?");
    // Byte order marks are removed wherever they stand, not just at the start, because they would
    // upset the comparison in steps of two below.
    for (size_t bom; (bom = text.find("\xEF\xBB\xBF")) != std::string::npos;)
        text.erase(bom, 3);
    // "OKOK" passes as two answers. "OKO" fails for its odd length, and "OK\r\n" fails at offset
    // 2.
    bool fromOverprint = !text.empty() && text.size() % 2 == 0;
    for (size_t at = 0; fromOverprint && at < text.size(); at += 2)
        fromOverprint = text.compare(at, 2, "OK") == 0;
    // Quotes only the first line of the answer, cut to 80 bytes, so a long reply does not flood
    // the terminal.
    if (!fromOverprint)
        fail("the answer on port " + port +
             " is not Overprint's, so the values were not taken: \"" +
             shown.substr(0, shown.find_first_of("\r\n")).substr(0, 80) +
             "\" (does another program use the port?)");
    printf("%s\n", shown.c_str());
    return 0;
}
