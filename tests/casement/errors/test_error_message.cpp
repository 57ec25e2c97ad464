/*
 * Checks cas::errorMessage, which turns an rt::ErrorRecord into one line of text, against a table
 * of records and the exact line each one must give. Each MessageCase holds every record field the
 * line depends on, the test copies them into a fresh record, and the case's label is printed on a
 * mismatch and also names the generated test. Read together, the expected lines show the layout: a
 * severity word or an OS-code prefix, then subsystem/subcode, two blanks and the description, then
 * ": " and the file name, or else the operation.
 */
#include <gtest/gtest.h>

#include "casement/errors/error_message.h"
#include "support/case_name.h"

namespace {

// One table row. The label comes first so that both the failure message and the test-name
// generator can use it. The remaining fields mirror the record, followed by the exact expected
// line.
struct MessageCase {
  const char* what;
  std::uint16_t osCode;
  std::uint16_t severity;
  const char* subsystem;
  std::uint16_t subCode;
  const char* description;
  const char* fileName;
  const char* operation;
  const char* expected;
};

class ErrorMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(ErrorMessageTest, BuildsTheMessageFromTheRecord) {
  const MessageCase& c = GetParam();
  rt::ErrorRecord e;
  e.osCode = c.osCode;
  e.severity = c.severity;
  e.subsystem = c.subsystem;
  e.subCode = c.subCode;
  e.description = c.description;
  e.fileName = c.fileName;
  e.operation = c.operation;
  EXPECT_EQ(cas::errorMessage(e), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorMessageTest,
    testing::Values(
        MessageCase{"alias look-up with the alias as operation", 0, 2, "BASE", 1002,
                    "Alias does not exist", "", "TESTE1",
                    "Error BASE/1002  Alias does not exist: TESTE1"},
        MessageCase{"file name wins over operation", 0, 2, "DBFCDX", 1001, "Open error",
                    "TESTE1.DBF", "DBUSEAREA", "Error DBFCDX/1001  Open error: TESTE1.DBF"},
        MessageCase{"OS code replaces the Error word", 2, 2, "DBFCDX", 1001, "Open error",
                    "TESTE1.DBF", "", "(DOS Error 2) DBFCDX/1001  Open error: TESTE1.DBF"},
        MessageCase{"OS code of several digits", 112, 1, "DBFCDX", 1011, "Write error", "",
                    "", "(DOS Error 112) DBFCDX/1011  Write error"},
        MessageCase{"severity 1 is a warning", 0, 1, "BASE", 1003,
                    "Variable does not exist", "", "CODIGO",
                    "Warning BASE/1003  Variable does not exist: CODIGO"},
        MessageCase{"severity 0 is a warning", 0, 0, "DBCMD", 2001, "Workarea not in use",
                    "", "", "Warning DBCMD/2001  Workarea not in use"},
        MessageCase{"catastrophic is an error", 0, 3, "ADSCDX", 7008, "Open error", "", "",
                    "Error ADSCDX/7008  Open error"},
        MessageCase{"no subsystem", 0, 2, "", 1004, "Create error", "", "",
                    "Error ???" "/1004  Create error"},
        MessageCase{"subcode 0 is still a number", 0, 2, "BASE", 0, "Unknown error", "", "",
                    "Error BASE/0  Unknown error"},
        MessageCase{"neither file name nor operation", 0, 2, "DBCMD", 1014, "Argument error",
                    "", "", "Error DBCMD/1014  Argument error"},
        MessageCase{"empty description keeps its two blanks", 0, 2, "BASE", 9, "", "", "OP",
                    "Error BASE/9  : OP"}),
    [](const auto& info) { return testsupport::caseName(info.param.what); });

}  // namespace
