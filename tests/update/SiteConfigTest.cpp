/*
 * Checks how the site hosts are settled: a base address is normalized or refused, one base can
 * move the fetched hosts together, and environment variables override the defaults host by host.
 * The same normalized form is expected on each of these paths, so a refused value shows up as an
 * unchanged default. The last test swaps the process's current configuration and puts it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/settings/RegData.h"
#include "support/TestEnv.h"
#include "update/SiteConfig.h"

using testenv::ScopedEnv;

TEST(SiteConfig, NormalizesBases) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://example.jp/", "https://example.jp"},
        {"https://example.jp/sub//", "https://example.jp/sub"},
        {"ftp://example.jp", ""},
        {"example.jp", ""},
        {"http://", ""},
        {"http:///", ""},
        {"http://a b", ""},
        {"http://a\"b", ""},
        {"http://a?x=1", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeSiteBase(c.in), c.out) << c.in;
}

TEST(SiteConfig, DefaultsAndOneBase) {
    SiteConfig d = SiteConfig::Defaults();
    EXPECT_EQ(d.history, d.quote);
    EXPECT_EQ(d.maker, NormalizeSiteBase(MIREL_MAKER_WEB));
    EXPECT_EQ(d.product, d.maker);
    EXPECT_FALSE(d.brand.empty());
    // Normalizing a default again must change nothing: a trailing slash here would double the one
    // in a prefix such as QuotePrefix().
    for (const std::string* host : {&d.quote, &d.us, &d.chartJson, &d.maker, &d.stockInfo}) {
        EXPECT_EQ(NormalizeSiteBase(*host), *host);
    }

    SiteConfig b = SiteConfig::ForBase("http://127.0.0.1:9000/");
    for (const std::string* host :
         {&b.quote, &b.history, &b.us, &b.chartJson, &b.maker, &b.stockInfo, &b.product}) {
        EXPECT_EQ(*host, "http://127.0.0.1:9000");
    }
    EXPECT_EQ(b.brand, d.brand);
    EXPECT_EQ(b.QuotePrefix(), "http://127.0.0.1:9000/quote/");
    // The link pages are shown in the browser, never fetched: they keep their hosts.
    EXPECT_EQ(b.links, d.links);
    EXPECT_EQ(d.links.maker, d.maker);
    EXPECT_EQ(d.links.help, d.product);
    // A refused base gives the whole default configuration, not one with empty hosts.
    EXPECT_EQ(SiteConfig::ForBase("not a url"), d);
}

TEST(SiteConfig, TheEnvironmentMovesHosts) {
    {
        // A host's own variable wins over the common base; us and maker have none set here, so
        // they take port 9000.
        ScopedEnv base("MIREL_SITE_BASE", "http://127.0.0.1:9000");
        ScopedEnv chart("MIREL_SITE_CHART", "https://chart.example.jp/");
        ScopedEnv quote("MIREL_SITE_QUOTE", "http://quote.example.jp");
        ScopedEnv brand("MIREL_SITE_BRAND", "テスト");
        SiteConfig c = SiteConfig::FromEnvironment();
        EXPECT_EQ(c.quote, "http://quote.example.jp");
        EXPECT_EQ(c.history, "http://quote.example.jp");  // follows the quote host
        EXPECT_EQ(c.chartJson, "https://chart.example.jp");
        EXPECT_EQ(c.us, "http://127.0.0.1:9000");
        EXPECT_EQ(c.maker, "http://127.0.0.1:9000");
        EXPECT_EQ(c.brand, "テスト");
        EXPECT_EQ(c.links, SiteConfig::Defaults().links);
    }
    {
        // A value that is not an http(s) base is ignored.
        ScopedEnv base("MIREL_SITE_BASE", "file:///tmp");
        ScopedEnv history("MIREL_SITE_HISTORY", "http://history.example.jp");
        SiteConfig c = SiteConfig::FromEnvironment();
        EXPECT_EQ(c.quote, SiteConfig::Defaults().quote);
        EXPECT_EQ(c.history, "http://history.example.jp");
    }
    // Holds only when no MIREL_SITE_ variable outlives its block or comes from the shell;
    // NetworkEnvironment unsets the latter before the tests.
    EXPECT_EQ(SiteConfig::FromEnvironment(), SiteConfig::Defaults());
}

TEST(SiteConfig, TheCurrentConfigurationIsReplaceable) {
    // Kept to be restored, since later tests in the same process would otherwise see port 1.
    SiteConfig before = CurrentSiteConfig();
    SetSiteConfig(SiteConfig::ForBase("http://127.0.0.1:1"));
    EXPECT_EQ(CurrentSiteConfig().quote, "http://127.0.0.1:1");
    SetSiteConfig(before);
    EXPECT_EQ(CurrentSiteConfig(), before);
}
