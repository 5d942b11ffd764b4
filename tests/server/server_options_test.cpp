// The command line of maivor-server: what each option sets, the faults a person makes typing them, and
// the program's --help.
#include "server/server_options.h"

#include <gtest/gtest.h>

#include "tests/support/command_line_checks.h"

namespace {

using Maivor::Server::ParseServerOptions;
using Maivor::Server::ServerOptions;

// The 26 letters and three digits make 29 characters, the length the parser demands of a pass
// phrase, as the "short" case below shows.
constexpr const char* Phrase = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012";
constexpr const char* Key = "01234567-89ab-cdef-0123-456789abcdef";

// Takes the arguments by value because it puts the program name in front of them. The argv
// pointers point into these strings, so the vector must not change once they are gathered. No null
// pointer closes argv; the count alone bounds it.
Base::Result<ServerOptions> Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "maivor-server");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return ParseServerOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(ServerOptionsTest, ReadsTheOptionsOfEveryLayer) {
    // Mixes "--port=0" with the two-word form, so both spellings are covered. Port, message rate
    // and checkpoint time are given 0 to show that it is a legal value for them.
    const auto options = Parse({"--host", "0.0.0.0", "--port=0", "--data-dir", "/srv/boards", "--sync",
                                "normal", "--threads", "8", "--max-score", "1000", "--message-rate", "0",
                                "--checkpoint-ms", "0", "--pass-phrase", Phrase, "--scramble-key", Key});
    ASSERT_TRUE(options) << options.Error();
    EXPECT_EQ(options->CheckpointMillis, 0);
    EXPECT_EQ(options->Host, "0.0.0.0");
    EXPECT_EQ(options->Port, 0);
    // The option names only the folder; the parser adds the file name.
    EXPECT_EQ(options->Database, "/srv/boards/maivor-server.sqlite");
    EXPECT_FALSE(options->FullSync);
    EXPECT_EQ(options->Threads, 8u);
    EXPECT_EQ(options->MaxScore, 1000);
    EXPECT_EQ(options->MessagesPerSecond, 0);
    EXPECT_EQ(options->Keys, (Ostrane::WireKeys{Phrase, Key}));
    // --db wins over the data folder.
    const auto database = Parse({"--db", "/tmp/b.sqlite", "--data-dir", "/srv/boards"});
    ASSERT_TRUE(database) << database.Error();
    EXPECT_EQ(database->Database, "/tmp/b.sqlite");
}

TEST(ServerOptionsTest, FaultsNameTheOption) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Error;
    };
    // Some numbers sit just outside their ranges: 65536 is one above 65535, and 0 threads is one
    // below 1. The short phrase comes with a well-formed key, so its length is the only thing to
    // object to.
    const Case cases[] = {
        {{"--port", "65536"}, "--port: must be a number from 0 to 65535, not '65536'"},
        {{"--threads", "0"}, "--threads: must be a number from 1 to 1024, not '0'"},
        {{"--max-score=-1"}, "--max-score: must be a number of 0 or more, not '-1'"},
        {{"--sync", "fast"}, "--sync: must be full or normal, not 'fast'"},
        {{"--checkpoint-ms", "-1"}, "--checkpoint-ms: must be a number from 0 to 3600000, not '-1'"},
        {{"--db"}, "--db: needs a file"},
        {{"--tls-cert", "/tmp/c.pem"}, "--tls-cert and --tls-key go together"},
        {{"--store", "http://x"}, "--store: "},
        {{"--pass-phrase", "short", "--scramble-key", Key},
         "the message pass phrase must have 29 characters"},
        {{"--listen"}, "unknown option --listen; --help lists the options"},
        {{"7580"}, "unexpected argument '7580'"},
    };
    for (const Case& c : cases) {
        const auto options = Parse(c.Arguments);
        ASSERT_FALSE(options) << c.Arguments[0];
        // Compares only as many characters as the case expects, so "--store: " asks for the option
        // name and leaves the wording after it free.
        EXPECT_EQ(options.Error().substr(0, c.Error.size()), c.Error) << options.Error();
    }
}

TEST(ServerOptionsTest, TheProgramListsItsOptionsAndRefusesBadOnes) {
    TestSupport::ExpectHelpLists({MAIVOR_SERVER},
                                 {"--host H", "--port N", "--store redis://HOST:PORT", "--tls-key FILE",
                                  "--data-dir DIR", "--settings FILE", "--pass-phrase P"});
    // A non-number, a negative wait, a missing value, an empty value after the equals sign and an
    // unknown option, each paired with the option concerned.
    TestSupport::ExpectRefused({MAIVOR_SERVER}, {{{"--port", "x"}, "--port"},
                                                 {{"--redis-wait=-1"}, "--redis-wait"},
                                                 {{"--data-dir"}, "--data-dir"},
                                                 {{"--scramble-key="}, "--scramble-key"},
                                                 {{"--verbose"}, "--verbose"}});
}

}  // namespace
