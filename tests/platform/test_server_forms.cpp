// The forms that differ on the server, and marvanto.conf.

#include "platform/ado.h"
#include "platform/server_conf.h"
#include "platform/server_link.h"

#include <gtest/gtest.h>

namespace {

using platform::SqlDialect;
using platform::translateStatement;

std::string onServer(const std::string& sql) {
    return translateStatement(sql, SqlDialect::Postgres);
}

TEST(ServerStatements, LikeIgnoresCaseWithoutEscapeCharacter) {
    EXPECT_EQ(onServer("select count(*) from data where 时间 like '2026-12-9 %'"),
              "select count(*) from data where 时间 ilike '2026-12-9 %' escape ''");
    // A backslash typed into a search is a plain character, as in SQLite.
    EXPECT_EQ(onServer("Select * from data where 商品 like '%a\\b%'"),
              "Select * from data where 商品 ilike '%a\\b%' escape '' order by 编号");
    // "like" inside a quoted text or a longer word stays as it is.
    EXPECT_EQ(onServer("Insert into data (商品) values ('I like it')"),
              "Insert into data (商品) values ('I like it')");
    EXPECT_EQ(onServer("select likes from data where x LIKE 'it''s like' order by 1"),
              "select likes from data where x ilike 'it''s like' escape '' order by 1");
}

TEST(ServerStatements, RowsOfDataComeInKeyOrder) {
    EXPECT_EQ(onServer("Select 编号,标题 from data;"), "Select 编号,标题 from data order by 编号");
    EXPECT_EQ(onServer("Select 编号 from data ORDER BY 编号 desc"),
              "Select 编号 from data ORDER BY 编号 desc");
    EXPECT_EQ(onServer("select count(*) from data"), "select count(*) from data");
    // An "order" typed into a search is text.
    EXPECT_EQ(onServer("Select * from data where 商品 like '%order%'"),
              "Select * from data where 商品 ilike '%order%' escape '' order by 编号");
}

TEST(ServerStatements, ParenthesisedTableAndJetDelete) {
    EXPECT_EQ(onServer("select * from (data)"), "select * from data order by 编号");
    EXPECT_EQ(onServer("delete from (data)"), "delete from data");
    // A quoted "(data)" is text, not a table.
    EXPECT_EQ(onServer("update data set a='from (data)' where 编号=1"),
              "update data set a='from (data)' where 编号=1");
    // SQLite keeps its own form.
    EXPECT_EQ(translateStatement("select * from (data)"), "select * from (data)");
    EXPECT_EQ(translateStatement("select * from data where a like 'x'"),
              "select * from data where a like 'x'");
}

TEST(ServerStatements, TextWithNulIsRefused) {
    const std::string sql = std::string("Insert into data (a) values ('x") + '\0' + "y')";
    EXPECT_THROW(onServer(sql), platform::AdoError);
    EXPECT_NE(translateStatement(sql).find("char(0)"), std::string::npos);
}

TEST(ServerStatements, ConnectionStringsAndColumnForms) {
    EXPECT_TRUE(platform::isServerConnectionString("postgresql://shop@10.0.0.2/marvanto"));
    EXPECT_TRUE(platform::isServerConnectionString("postgres:///marvanto?host=/tmp/x"));
    EXPECT_FALSE(platform::isServerConnectionString("Provider=x;Data Source=/a/postgresql://b"));
    EXPECT_NE(platform::keyColumnDefinition(SqlDialect::Postgres).find("IDENTITY"),
              std::string::npos);
    EXPECT_NE(platform::localNowExpression(SqlDialect::Postgres).find("FMMM-FMDD FMHH24"),
              std::string::npos);
}

TEST(ServerNames, NameHostAndDatabaseButNeverThePassword) {
    EXPECT_EQ(platform::serverDisplayName("postgresql://shop:geheim@192.168.1.10/marvanto"),
              "数据库服务器 192.168.1.10 上的数据库 marvanto");
    EXPECT_EQ(platform::serverDisplayName("postgresql://shop@/books?host=/tmp/pg"),
              "数据库服务器 /tmp/pg 上的数据库 books");
    EXPECT_EQ(platform::serverDisplayName("postgresql://shop@db.example"),
              "数据库服务器 db.example 上的数据库 shop");
    EXPECT_TRUE(platform::uriHasPassword("postgresql://shop:geheim@h/db"));
    EXPECT_TRUE(platform::uriHasPassword("postgresql://shop@h/db?password=geheim"));
    EXPECT_FALSE(platform::uriHasPassword("postgresql://shop@h/db?sslmode=prefer"));
}

TEST(ServerCopy, FieldsInCopyTextForm) {
    std::string line;
    const std::string text = "a\tb\\c\nd\re";
    platform::appendCopyField(line, text.data(), text.size());
    line += '|';
    platform::appendCopyField(line, nullptr, 0);
    line += '|';
    platform::appendCopyField(line, "", 0);
    EXPECT_EQ(line, "a\\tb\\\\c\\nd\\re|\\N|");
    const std::string nul("x\0y", 3);
    EXPECT_THROW(platform::appendCopyField(line, nul.data(), nul.size()), platform::AdoError);
}

TEST(ServerConf, UrlOfTheServerSection) {
    EXPECT_EQ(platform::serverUrlOf("[server]\nurl=postgresql://shop@h/db\n"),
              "postgresql://shop@h/db");
    EXPECT_EQ(platform::serverUrlOf("\xEF\xBB\xBF; books\r\n[other]\r\nurl=no\r\n"
                                    "[ Server ]\r\n  URL = \"postgresql://h/db?a=1;b\" \r\n"),
              "postgresql://h/db?a=1;b");
    EXPECT_EQ(platform::serverUrlOf("[other]\nurl=postgresql://h/db\n"), "");
    EXPECT_EQ(platform::serverUrlOf("[server]\n# url=postgresql://h/db\nhost=x\n"), "");
    EXPECT_EQ(platform::serverUrlOf(""), "");
}

TEST(ServerConf, WarnsOfAPasswordOthersMayRead) {
    const std::string secret = "postgresql://shop:geheim@h/db";
    const QString warning = platform::confPermissionWarning("/d/marvanto.conf", secret, 0644);
    EXPECT_TRUE(warning.contains(QStringLiteral("chmod 600")));
    EXPECT_TRUE(warning.contains(QStringLiteral("/d/marvanto.conf")));
    EXPECT_FALSE(warning.contains(QStringLiteral("geheim")));
    EXPECT_FALSE(platform::confPermissionWarning("/d/marvanto.conf", secret, 0640).isEmpty());
    EXPECT_TRUE(platform::confPermissionWarning("/d/marvanto.conf", secret, 0600).isEmpty());
    EXPECT_TRUE(platform::confPermissionWarning("/d/marvanto.conf", "postgresql://shop@h/db", 0644)
                    .isEmpty());
}

} // namespace

namespace {

TEST(ServerNames, AFailedConnectionNeverQuotesThePassword) {
    // libpq quotes the bad port, which here is the password too; the
    // socket folder does not exist, so nothing is reached either way.
    try {
        platform::ServerLink link(
            "postgresql://shop:geheim@/marvanto?host=/nonexistent/marvanto&port=geheim", "", "",
            {});
        FAIL() << "connected";
    } catch (const platform::AdoError& error) {
        const std::string message = error.what();
        EXPECT_EQ(error.fault(), platform::DatabaseFault::Unreachable);
        EXPECT_EQ(message.find("geheim"), std::string::npos) << message;
        EXPECT_NE(message.find("/nonexistent/marvanto 上的数据库 marvanto"), std::string::npos)
            << message;
    }
}

} // namespace
