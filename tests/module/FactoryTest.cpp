/*
 * Loads the plug-in's binary directly, without JUCE's hosting, and checks what its VST3 factory
 * reports. The fixture looks up the exported functions by name, enters the module and takes the
 * factory; the tests then read the factory's own data and that of its classes through each
 * generation of the factory interface. The order matters: enter before taking the factory, and
 * release every interface before the module's exit function runs.
 */
#include "ModuleLibrary.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <ProductIdentity.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace Steinberg;

namespace
{
#ifdef _WIN32
// The entry function differs in more than its name: here it takes no argument, elsewhere it is
// given the library's handle.
const char* const entryName = "InitDll";
const char* const exitName = "ExitDll";
using EntryProc = bool(PLUGIN_API*)();
#else
const char* const entryName = "ModuleEntry";
const char* const exitName = "ModuleExit";
using EntryProc = bool(PLUGIN_API*)(void*);
#endif
using ExitProc = bool(PLUGIN_API*)();
using GetFactoryProc = IPluginFactory*(PLUGIN_API*)();

struct ExpectedClass
{
    const char* category;
    uint32 cidWords[4];
};

// In the order the factory must list them, since the test compares by index. The two IDs differ
// only in their second word.
const ExpectedClass expectedClasses[] = {
    {"Audio Module Class", {0xABCDEF01, 0x9182FAEB, 0x4D616E75, 0x59646478}},
    {"Component Controller Class", {0xABCDEF01, 0x1234ABCD, 0x4D616E75, 0x59646478}},
};

// The class ID as a host shows it: four 32-bit words, each written big-endian.
bool cidHasWords(const TUID cid, const uint32 (&words)[4])
{
    // Bytes AB CD EF 01 build up as 0xAB, 0xABCD, 0xABCDEF, 0xABCDEF01. The cast to unsigned char
    // matters where char is signed: 0xAB would otherwise widen to 0xFFFFFFAB and overwrite the
    // bytes already shifted in.
    for (int w = 0; w < 4; ++w)
    {
        uint32 word = 0;
        for (int b = 0; b < 4; ++b)
            word = (word << 8) | static_cast<unsigned char>(cid[w * 4 + b]);
        if (word != words[w])
            return false;
    }
    return true;
}

// Anything outside ASCII becomes '?', so that it fails the comparison. Plain narrowing could hide
// it: 0x0141 would turn into 0x41, the letter 'A'.
std::string ascii(const char16* text)
{
    std::string result;
    for (; *text != 0; ++text)
        result += *text < 0x80 ? static_cast<char>(*text) : '?';
    return result;
}

// The built module, or an installed one named by GRINDLE_MODULE_BINARY.
const char* moduleBinary()
{
    const char* installed = std::getenv("GRINDLE_MODULE_BINARY");
    return installed != nullptr ? installed : GRINDLE_BUNDLE_BINARY;
}

// The module loaded, entered and its factory taken, as a host does on start-up.
struct LoadedModuleTest : ::testing::Test
{
    ModuleLibrary library{moduleBinary()};
    IPluginFactory* factory = nullptr;
    // Set only by a successful entry. GoogleTest runs TearDown even after a fatal failure in
    // SetUp, so this and the null factory tell it how far SetUp came.
    bool entered = false;

    void SetUp() override
    {
        ASSERT_TRUE(library.isOpen()) << library.error();
        auto entry = reinterpret_cast<EntryProc>(library.symbol(entryName));
        ASSERT_NE(entry, nullptr) << library.error();
#ifdef _WIN32
        entered = entry();
#else
        entered = entry(library.nativeHandle());
#endif
        ASSERT_TRUE(entered);
        auto getFactory = reinterpret_cast<GetFactoryProc>(library.symbol("GetPluginFactory"));
        ASSERT_NE(getFactory, nullptr) << library.error();
        factory = getFactory();
        ASSERT_NE(factory, nullptr);
    }

    void TearDown() override
    {
        // Released while the module is still entered, because the call runs the module's own code.
        // The library member outlives TearDown, so the exit function can still be looked up below.
        if (factory != nullptr)
            factory->release();
        if (!entered)
            return;
        auto exit = reinterpret_cast<ExitProc>(library.symbol(exitName));
        ASSERT_NE(exit, nullptr) << library.error();
        EXPECT_TRUE(exit());
    }

    // Asks the factory for another of its interfaces, or gives null if it has none. A successful
    // query adds a reference, which the caller must release.
    template <typename Interface> Interface* query()
    {
        void* result = nullptr;
        if (factory->queryInterface(Interface::iid, &result) != kResultOk)
            return nullptr;
        return static_cast<Interface*>(result);
    }
};
} // namespace

TEST_F(LoadedModuleTest, FactoryInfo)
{
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, ProductIdentity::company);
    EXPECT_STREQ(info.url, GRINDLE_VENDOR_WEBSITE);
    EXPECT_STREQ(info.email, "mailto:" GRINDLE_VENDOR_EMAIL);
    EXPECT_EQ(info.flags, 16);
}

TEST_F(LoadedModuleTest, TwoClassesWithTheirIds)
{
    ASSERT_EQ(factory->countClasses(), 2);
    auto* factory2 = query<IPluginFactory2>();
    auto* factory3 = query<IPluginFactory3>();
    ASSERT_NE(factory2, nullptr);
    ASSERT_NE(factory3, nullptr);

    // Each class is read three times, through the original, second and Unicode structures, and all
    // three must agree with the same expected entry. Both classes carry the product's name;
    // category and ID tell them apart.
    for (int32 i = 0; i < 2; ++i)
    {
        const auto& e = expectedClasses[i];
        PClassInfo info;
        ASSERT_EQ(factory->getClassInfo(i, &info), kResultOk);
        EXPECT_STREQ(info.category, e.category) << i;
        EXPECT_STREQ(info.name, ProductIdentity::name) << i;
        EXPECT_TRUE(cidHasWords(info.cid, e.cidWords)) << i;
        EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances) << i;
        // Compared with the literal as well as the SDK's constant, so the number a host receives
        // is itself pinned.
        EXPECT_EQ(info.cardinality, 0x7FFFFFFF) << i;

        PClassInfo2 info2;
        ASSERT_EQ(factory2->getClassInfo2(i, &info2), kResultOk);
        EXPECT_STREQ(info2.category, e.category) << i;
        EXPECT_STREQ(info2.name, ProductIdentity::name) << i;
        EXPECT_TRUE(cidHasWords(info2.cid, e.cidWords)) << i;
        EXPECT_EQ(info2.cardinality, 0x7FFFFFFF) << i;
        EXPECT_STREQ(info2.subCategories, "Fx") << i;
        EXPECT_STREQ(info2.vendor, ProductIdentity::company) << i;
        EXPECT_STREQ(info2.version, ProductIdentity::version) << i;
        EXPECT_STREQ(info2.sdkVersion, "VST 3.7.2") << i;
        EXPECT_EQ(info2.classFlags, 0u) << i;

        // Here name, vendor and the two versions are 16-bit text and go through ascii(), while
        // category and subcategories are still plain char strings.
        PClassInfoW infoW;
        ASSERT_EQ(factory3->getClassInfoUnicode(i, &infoW), kResultOk);
        EXPECT_STREQ(infoW.category, e.category) << i;
        EXPECT_EQ(ascii(infoW.name), ProductIdentity::name) << i;
        EXPECT_TRUE(cidHasWords(infoW.cid, e.cidWords)) << i;
        EXPECT_EQ(infoW.cardinality, 0x7FFFFFFF) << i;
        EXPECT_STREQ(infoW.subCategories, "Fx") << i;
        EXPECT_EQ(ascii(infoW.vendor), ProductIdentity::company) << i;
        EXPECT_EQ(ascii(infoW.version), ProductIdentity::version) << i;
        EXPECT_EQ(ascii(infoW.sdkVersion), "VST 3.7.2") << i;
        EXPECT_EQ(infoW.classFlags, 0u) << i;
    }
    // Gives back the references taken by query(), before TearDown releases the factory and leaves
    // the module.
    factory3->release();
    factory2->release();
}
