// docs/phone.md keeps up with the platform interfaces: every operation an interface header
// declares is named there, and nothing it names as an interface's operation is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

#include "InterfaceScan.h"
#include "TestSupport.h"

namespace {

using InterfaceScan::ScanHeader;

// Reduces a scan to a sorted list without repeats, so overloads, or a declaration and its
// definition outside the class, count as one name.
std::vector<std::string> Names(const InterfaceScan::HeaderScan& scan)
{
    std::vector<std::string> names;
    for (const auto& op : scan.operations) names.push_back(op.name);
    // Sorting has to come first, because std::unique drops a repeat only when it stands next to
    // its equal.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

TEST(InterfaceScanTest, FindsTheOperationsCallersReachOrImplementationsOverride)
{
    // The expected operations are compared with the result of Names, so a new case must list them
    // in alphabetical order and without repeats.
    struct Case {
        const char* what;
        std::string header;
        std::vector<std::string> operations;
    };
    // The headers are scanned as text and need not compile. An operation is written with the
    // innermost class that holds it, as in Request::Describe for a struct inside Ads, and a free
    // function with its namespace, as in Platform::Clamp. Virtual functions count even in a
    // private section, such as Store::Write, because an implementation overrides them.
    const std::vector<Case> cases = {
        {"an abstract interface",
         R"(namespace Platform {
            class Sdk {
            public:
                virtual ~Sdk() = default;
                virtual void Initialize(std::function<void(bool)> done) = 0;
                virtual bool IsReady() const { return ready_; }
                using Handle = uint64_t;
            };
            class SdkStandIn : public Sdk {
            public:
                void Initialize(std::function<void(bool)> done) override;
            };
            })",
         {"Sdk::Initialize", "Sdk::IsReady", "SdkStandIn::Initialize"}},
        {"access: a class starts private, a struct public; virtuals count in any section",
         R"(class Store {
                int Hidden();
            protected:
                void Helper();
                virtual void Hook();
            public:
                int Get(const std::string& key, int fallback = Default(1)) const;
            private:
                virtual bool Write() = 0;
            };
            struct Plain { float Size() const; };)",
         {"Plain::Size", "Store::Get", "Store::Hook", "Store::Write"}},
        {"fields that hold calls or braces are not operations",
         R"(struct Data {
                std::function<void(World&)> feedInput;
                Rect safeArea{0, 0, 720, 1280};
                int count = Compute(3);
                std::vector<int> sizes = std::vector<int>(3);
                std::function<void()> onDone = [](int a) { if (a) { Go(); } };
                void (*callback)(int);
                static constexpr const char* Kind = "a { b";
                bool Ready() const { return true; }
            };)",
         {"Data::Ready"}},
        {"constructors, destructors, operators and deleted functions are not operations",
         R"(class Executor {
            public:
                explicit Executor(int size);
                Executor(const Executor&) = delete;
                Executor& operator=(const Executor&) = delete;
                ~Executor();
                bool operator<(const Executor& other) const { return size_ < other.size_; }
                explicit operator bool() const;
                void Cancel() = delete;
                Executor(int a, int b) : size_{a}, left_(b) {}
                void Post(std::function<void()> work);
            };)",
         {"Executor::Post"}},
        {"nested classes: a public one counts, a private one does not; enums are skipped",
         R"(class Ads {
            public:
                struct Request { std::string Describe() const; };
                enum class State { Idle, Loading } state = State::Idle;
                void Load(const Request& r);
            private:
                struct Pending { void Retry(); } pending_;
            };)",
         {"Ads::Load", "Request::Describe"}},
        {"namespace functions, templates, attributes and out-of-line definitions",
         R"(namespace Platform {
            const char* RuntimePlatformName(RuntimePlatform);
            namespace {
            int Internal();
            }
            template <class T>
            [[nodiscard]] T Clamp(T value, T low, T high);
            class World {
            public:
                template <class T>
                std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
            };
            template <class T>
            std::vector<T*> World::FindObjectsOfType(bool includeInactive) const { return {}; }
            })",
         {"Platform::Clamp", "Platform::RuntimePlatformName", "World::FindObjectsOfType"}},
        {"a template specialization is plumbing, not an interface",
         R"(namespace Platform {
            struct LocalizedString { std::string ToString() const; };
            template <>
            struct FieldTraits<LocalizedString> {
                static std::string TypeName() { return "LocalizedString"; }
                static bool Load(const Json& json, LocalizedString& out);
            };
            })",
         {"LocalizedString::ToString"}},
        {"comments, strings and preprocessor lines hide nothing real and add nothing",
         R"(#pragma once
            #define DECLARE(name) void name();
            // virtual void Commented();
            /* struct Old { void Gone(); }; */
            struct Log {
                static void Info(std::string_view text) { Write("} {", text); }
                static void Write(int level, std::string_view text);
            };)",
         {"Log::Info", "Log::Write"}},
        {"a component macro without a semicolon leaves the access that follows it",
         R"(class AudioSource : public Component {
                PLATFORM_COMPONENT(AudioSource)
            public:
                std::shared_ptr<AudioClip> clip;
                void Play();
            protected:
                void OnEnable() override;
            private:
                bool CanPlay() const;
            };)",
         {"AudioSource::OnEnable", "AudioSource::Play"}},
    };
    for (const Case& c : cases) {
        // Adds the description of the case to a failure message. The check is non-fatal, so the
        // remaining cases still run.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Names(ScanHeader(c.header)), c.operations);
    }
}

// This list is wider than the operations: it also takes in types, aliases and fields, private ones
// included. The check for stale names in the document needs that breadth, or it would report a
// field that still exists.
TEST(InterfaceScanTest, KnowsEveryNameAClassDeclares)
{
    auto scan = ScanHeader(R"(class AppServices {
        public:
            enum class Mode { A, B };
            using Capture = std::function<bool(const std::string&)>;
            std::string persistentDataPath;
            virtual bool OpenURL(const std::string& url);
        private:
            bool quitRequested_ = false;
        };)");
    // Fatal, because the next lines index the first class.
    ASSERT_EQ(scan.classes.size(), 1u);
    EXPECT_EQ(scan.classes[0].first, "AppServices");
    // The enumerators A and B are not names of the class itself, so the set leaves them out.
    EXPECT_EQ(scan.classes[0].second, (std::set<std::string>{"Capture", "Mode", "OpenURL", "persistentDataPath", "quitRequested_"}));
}

class PhoneDocTest : public ::testing::Test {
protected:
    // The macro is a string literal, joined to the text after it by the compiler. It must be
    // declared before doc, whose initializer uses it, since members are initialized in order of
    // declaration.
    const std::string root = DRESSUP_TEST_DIR "/..";
    std::string doc = TestSupport::ReadFile(root + "/docs/phone.md");
    // Keyed by the header's path relative to the root. The map keeps its keys sorted, so failure
    // messages come out in a stable order.
    std::map<std::string, InterfaceScan::HeaderScan> scans;

    // A fatal failure here keeps the test body from running, so the tests can take a document with
    // text in it and a working scan for granted.
    void SetUp() override
    {
        ASSERT_FALSE(doc.empty()) << "docs/phone.md is missing or empty";
        for (const std::string& header : InterfaceScan::FindInterfaceHeaders(root))
            scans[header] = ScanHeader(TestSupport::ReadFile(root + "/" + header));
        // A scan that finds nothing would pass anything.
        ASSERT_TRUE(scans.count("platform/app/AppServices.h"));
        // The presence of the key is checked before this, because the index operator would
        // silently add an empty entry for a missing one.
        ASSERT_FALSE(scans["platform/app/AppServices.h"].operations.empty());
    }

    // Looks for the name as a whole word. For "Sdk::IsReady", the text "Sdk::IsReady()" counts,
    // while "MySdk::IsReady" and "Sdk::IsReadyNow" do not.
    bool Named(const std::string& name) const
    {
        // A rejected hit doesn't end the search: it goes on one character later, since a proper
        // mention may follow.
        for (size_t at = doc.find(name); at != std::string::npos; at = doc.find(name, at + 1)) {
            // A colon before the name also rejects it, so a longer qualified name such as
            // "Other::Sdk::IsReady" doesn't count. The casts are needed because isalnum is
            // undefined for negative values, which bytes outside ASCII can have where char is
            // signed.
            bool startsWord = at == 0 || !(std::isalnum(static_cast<unsigned char>(doc[at - 1])) || doc[at - 1] == '_' || doc[at - 1] == ':');
            size_t end = at + name.size();
            bool endsWord = end == doc.size() || !(std::isalnum(static_cast<unsigned char>(doc[end])) || doc[end] == '_');
            if (startsWord && endsWord) return true;
        }
        return false;
    }
};

TEST_F(PhoneDocTest, EveryInterfaceOperationIsMapped)
{
    // Collects the missing names first and fails once at the end, so a single run lists all that
    // has to be added.
    std::string missing;
    for (const auto& [header, scan] : scans)
        for (const auto& op : scan.operations)
            if (!Named(op.name)) missing += "\n  " + header + ":" + std::to_string(op.line) + "  " + op.name;
    EXPECT_TRUE(missing.empty())
        << "docs/phone.md does not name these platform operations. Add each, written as Class::Operation, to the "
           "section of its interface, with what carries it on Android and on iOS (the top of docs/phone.md says "
           "which headers count):"
        << missing;
}

TEST_F(PhoneDocTest, NoNamedOperationIsGone)
{
    // Members are pooled by class name across the headers. If two headers declare a class of the
    // same name, a member of either one counts as known.
    std::map<std::string, std::set<std::string>> known;
    for (const auto& [header, scan] : scans)
        for (const auto& [name, members] : scan.classes) known[name].insert(members.begin(), members.end());
    std::string stale;
    // Asks for a backtick in front but none behind, so a mention with arguments, such as
    // `Sdk::Initialize(done)`, is checked as well. The two groups hold the class and the member.
    static const std::regex qualified(R"(`([A-Za-z_]\w*)::([A-Za-z_]\w*))");
    for (std::sregex_iterator it(doc.begin(), doc.end(), qualified), end; it != end; ++it) {
        // A class that no scanned header declares is passed over, so the document may name classes
        // from elsewhere in the same style.
        auto cls = known.find((*it)[1].str());
        // The match begins with the backtick, which substr(1) removes for the message.
        if (cls != known.end() && !cls->second.count((*it)[2].str())) stale += "\n  " + (*it)[0].str().substr(1);
    }
    EXPECT_TRUE(stale.empty()) << "docs/phone.md names members that its interface headers no longer declare; "
                                  "rename or remove them:"
                               << stale;
}

} // namespace
