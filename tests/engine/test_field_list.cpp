// The field list text of a create, well-formed and not.
#include <random>

#include "engine_fixture.h"

namespace {

using FieldListTest = EngineTest;

// A success is closed at once so that the next case can create F.DBF again. A failure returns the
// engine's number.
uint32_t tryCreate(const char* fields) {
  ads_handle h = 0;
  uint32_t rc = AdsCreateTable(0, "F.DBF", nullptr, ADS_CDX, 1, 1, 1, 33, fields, &h);
  if (rc == ADS_OK) AdsCloseTable(h);
  return rc;
}

TEST_F(FieldListTest, MalformedListsAreRefused) {
  struct Case {
    std::string fields;
    uint32_t rc;
  };
  const Case cases[] = {
      {"", ADS_E_FIELD_DEF},
      {";", ADS_E_FIELD_DEF},
      {"A", ADS_E_FIELD_DEF},
      {"A,C", ADS_E_FIELD_DEF},           // a character field needs a width
      {"A,N", ADS_E_FIELD_DEF},
      {"A,C,0", ADS_E_FIELD_DEF},
      {"A,C,x", ADS_E_FIELD_DEF},
      {"A,C,-3", ADS_E_FIELD_DEF},
      {"A,C,3,1", ADS_E_FIELD_DEF},       // no decimals for text
      {"A,C,65536", ADS_E_FIELD_DEF},
      {"A,C,123456789012345678901", ADS_E_FIELD_DEF},
      {"A,C,3,0,0", ADS_E_FIELD_DEF},
      {"A,N,33", ADS_E_FIELD_DEF},
      {"A,N,5,4", ADS_E_FIELD_DEF},       // decimals leave no room
      {"A,N,20,16", ADS_E_FIELD_DEF},
      {"A,L,2", ADS_E_FIELD_DEF},
      {"A,D,4", ADS_E_FIELD_DEF},
      {",C,3", ADS_E_FIELD_DEF},
      {"1A,C,3", ADS_E_FIELD_DEF},
      {"A B,C,3", ADS_E_FIELD_DEF},
      {"ABCDEFGHIJK,C,3", ADS_E_FIELD_DEF},  // 11 characters
      {"A,C,3;a,C,4", ADS_E_FIELD_DEF},      // the same name twice
      {"A,C,3;;B,C,3", ADS_E_FIELD_DEF},
      {"A,C,65535;B,C,1", ADS_E_FIELD_DEF},  // a record longer than 65535
      {"A,X,3", ADS_E_FIELD_TYPE},
      {"A,,3", ADS_E_FIELD_TYPE},
      {"A,M", ADS_E_FIELD_TYPE},
      {"A,Raw,3", ADS_E_FIELD_TYPE},
      {"A,ShortD", ADS_E_FIELD_TYPE},
      {"A,Integer", ADS_E_FIELD_TYPE},
      {"A,money", ADS_E_FIELD_TYPE},
      {"A,VarC,10,0", ADS_E_FIELD_TYPE},
      {"A,Image", ADS_E_FIELD_TYPE},
  };
  // Checks both families of result: a broken list shape gives ADS_E_FIELD_DEF, while an unknown
  // type name gives ADS_E_FIELD_TYPE.
  for (const Case& c : cases) EXPECT_EQ(tryCreate(c.fields.c_str()), c.rc) << c.fields;
  // No refused list leaves a file behind.
  EXPECT_FALSE(std::filesystem::exists("F.DBF"));  // nothing was made
  ads_handle h = 0;
  // A null field list and a null table name are both refused as arguments, not as list errors.
  EXPECT_EQ(AdsCreateTable(0, "F.DBF", nullptr, ADS_CDX, 1, 1, 1, 0, nullptr, &h),
            ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsCreateTable(0, nullptr, nullptr, ADS_CDX, 1, 1, 1, 0, "A,C,1", &h),
            ADS_E_INVALID_ARGUMENT);
}

TEST_F(FieldListTest, WellFormedListsGiveTheirFields) {
  struct Case {
    const char* fields;
    const char* shape;  // name:type:width:decimals of each field
  };
  // Blanks around each part are dropped, names come out upper case and types are matched in any
  // case. A missing L or D width becomes 1 or 8, and missing decimals become 0. These cases expect
  // type numbers 4, 1, 3 and 2 for C, L, D and N.
  const Case cases[] = {
      {"CODIGO,C,3,0;DESCRICAO,C,30,0;", "CODIGO:4:3:0 DESCRICAO:4:30:0"},
      {" a , c , 3 ; b,L", "A:4:3:0 B:1:1:0"},
      {"D1,d;D2,D,8,0;N,n,5;M,N,10,2", "D1:3:8:0 D2:3:8:0 N:2:5:0 M:2:10:2"},
      {"_X9,C,65534", "_X9:4:65534:0"},
      {"ABCDEFGHIJ,C,1;", "ABCDEFGHIJ:4:1:0"},
  };
  for (const Case& c : cases) {
    ads_handle h = 0;
    ASSERT_EQ(AdsCreateTable(0, "F.DBF", nullptr, ADS_CDX, 1, 1, 1, 0, c.fields, &h), ADS_OK)
        << c.fields;
    uint16_t n = 0;
    ASSERT_EQ(AdsGetNumFields(h, &n), ADS_OK);
    std::string shape;
    for (uint16_t i = 1; i <= n; ++i) {
      char name[16];
      // The length goes in as the buffer size and comes back as the name's length, so name is not
      // zero-terminated here.
      uint16_t length = sizeof name;
      uint16_t type = 0, decimals = 0;
      uint32_t width = 0;
      ASSERT_EQ(AdsGetFieldName(h, i, name, &length), ADS_OK);
      ASSERT_EQ(AdsGetFieldType(h, ADS_FIELD(i), &type), ADS_OK);
      ASSERT_EQ(AdsGetFieldLength(h, ADS_FIELD(i), &width), ADS_OK);
      ASSERT_EQ(AdsGetFieldDecimals(h, ADS_FIELD(i), &decimals), ADS_OK);
      shape += (i > 1 ? " " : "") + std::string(name, length) + ":" + std::to_string(type) +
               ":" + std::to_string(width) + ":" + std::to_string(decimals);
    }
    EXPECT_EQ(shape, c.shape) << c.fields;
    ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  }
}

TEST_F(FieldListTest, ManyFieldsUpToTheHeaderLimit) {
  auto list = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "F" + std::to_string(i) + ",C,1;";
    return s;
  };
  // Going by the 66-byte one-field header, a header takes 34 + 32 bytes per field. 2046 fields
  // give 65506 bytes, while 2047 give 65538, past 65535.
  EXPECT_EQ(tryCreate(list(2046).c_str()), ADS_OK);
  EXPECT_EQ(tryCreate(list(2047).c_str()), ADS_E_FIELD_DEF);
}

// Random lists from the list's own alphabet: every answer is a number, and
// a list that is accepted gives a table that opens again.
TEST_F(FieldListTest, RandomListsNeverBreakTheCreate) {
  // The fixed seed makes a failing list reproducible from the printed text.
  std::mt19937 random(20240601);
  // The alphabet mixes type letters, name characters, digits, separators, blanks, a tab and a
  // minus, so most lists are malformed in some way.
  const std::string alphabet = "ABCDLNM_019,;, ;,\t-";
  for (int i = 0; i < 3000; ++i) {
    std::string fields;
    // Lengths run from 0 to 23, so the empty list is drawn as well.
    int length = static_cast<int>(random() % 24);
    for (int j = 0; j < length; ++j) fields += alphabet[random() % alphabet.size()];
    uint32_t rc = tryCreate(fields.c_str());
    EXPECT_TRUE(rc == ADS_OK || rc == ADS_E_FIELD_DEF || rc == ADS_E_FIELD_TYPE) << fields;
    if (rc == ADS_OK) {
      ads_handle h = 0;
      // An accepted list must also produce a file that opens again.
      EXPECT_EQ(open("F.DBF", ADS_EXCLUSIVE, &h), ADS_OK) << fields;
      AdsCloseTable(h);
    }
  }
}

}  // namespace
