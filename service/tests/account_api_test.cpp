// The account endpoints as the app's backend client calls them: sign-up,
// sign-in, refresh, sign-out, the current user, the profile row and account
// deletion, against each back end.
#include <gtest/gtest.h>

#include "api_fixture.h"

namespace ovra::service {
namespace {

using nlohmann::json;
using testing::ApiFixture;
using testing::kTestSecret;
using testing::wire_row;

// Runs each test once per back end name from test_backends, and each run builds a fresh
// ApiFixture, so no test sees another's users or rows.
class AccountApi : public ::testing::TestWithParam<std::string> {
 protected:
  // Throws through expect_ok on any status but 200, so a failed sign-up stops the test; on success
  // it returns the parsed session object.
  json sign_up(const std::string& email, const std::string& password) {
    return ApiFixture::expect_ok(
        service.call("POST", "/auth/v1/signup", "", {{"email", email}, {"password", password}}));
  }
  // Returns the raw Response rather than parsed JSON, so tests can check refused sign-ins by
  // status and error code.
  Response sign_in(const std::string& email, const std::string& password) {
    return service.call("POST", "/auth/v1/token?grant_type=password", "", {{"email", email}, {"password", password}});
  }
  Response refresh(const std::string& token) {
    return service.call("POST", "/auth/v1/token?grant_type=refresh_token", "", {{"refresh_token", token}});
  }
  // Builds the Authorization value from a session's access_token, whether the session came from
  // sign-up, sign-in or refresh.
  static std::string bearer(const json& session) { return "Bearer " + session["access_token"].get<std::string>(); }

  // The fixture's clock stays at now, so expiry times are exact, e.g. 1'800'000'000 + 3600 =
  // 1'800'003'600 for expires_at.
  ApiFixture service{GetParam()};
};

TEST_P(AccountApi, SignUpGivesASessionTheServiceAccepts) {
  // The spaces and capitals are there to show that the stored and returned e-mail is trimmed and
  // lowercased.
  json session = sign_up("  Reader@Example.org ", "s3cret!");
  EXPECT_EQ(session["token_type"], "bearer");
  EXPECT_EQ(session["expires_in"], 3600);
  EXPECT_EQ(session["expires_at"], service.now + 3600);
  EXPECT_EQ(session["user"]["email"], "reader@example.org");
  EXPECT_FALSE(session["refresh_token"].get<std::string>().empty());

  // Checks the token directly with the shared test secret at the fixture's time, apart from the
  // routes, then checks that the routes accept it too.
  auto claims = verify_access_token(session["access_token"].get<std::string>(), kTestSecret, service.now);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims.value().user_id, session["user"]["id"]);
  EXPECT_EQ(claims.value().email, "reader@example.org");

  json user = ApiFixture::expect_ok(service.call("GET", "/auth/v1/user", bearer(session)));
  EXPECT_EQ(user["id"], session["user"]["id"]);
  EXPECT_EQ(user["aud"], "authenticated");
}

TEST_P(AccountApi, SignUpAndSignInRefuseWithTheBackendsCodes) {
  sign_up("reader@example.org", "s3cret!");
  struct Case {
    const char* name;
    Response response;
    int status;
    const char* code;
  };
  // Elements of a braced array are initialized in order, so these calls run top to bottom, all
  // after the one sign-up above.
  const Case cases[] = {
      {"taken e-mail, other case",
       service.call("POST", "/auth/v1/signup", "", {{"email", "READER@example.org"}, {"password", "another1"}}), 422,
       "user_already_exists"},
      {"short password",
       service.call("POST", "/auth/v1/signup", "", {{"email", "new@example.org"}, {"password", "12345"}}), 422,
       "weak_password"},
      {"not an e-mail", service.call("POST", "/auth/v1/signup", "", {{"email", "reader"}, {"password", "123456"}}), 400,
       "validation_failed"},
      {"wrong password", sign_in("reader@example.org", "s3cret?"), 400, "invalid_credentials"},
      {"unknown e-mail", sign_in("nobody@example.org", "s3cret!"), 400, "invalid_credentials"},
      {"unknown grant", service.call("POST", "/auth/v1/token?grant_type=magic", "", json::object()), 400,
       "validation_failed"},
  };
  // A wrong password and an unknown address get the same status and code, so the reply does not
  // show which addresses have accounts.
  for (const auto& c : cases) {
    EXPECT_EQ(c.response.status, c.status) << c.name;
    EXPECT_EQ(json::parse(c.response.body)["error_code"], c.code) << c.name;
  }
  // The refusals above leave the account usable, and sign-in also matches the address regardless
  // of case.
  EXPECT_EQ(sign_in("Reader@Example.org", "s3cret!").status, 200);
}

// Each refresh gives a new token and uses up the old one; reusing the spent token fails even after
// its successor has been issued.
TEST_P(AccountApi, RefreshTokensRotateAndWorkOnce) {
  json session = sign_up("reader@example.org", "s3cret!");
  const std::string first = session["refresh_token"];
  Response renewed = refresh(first);
  ASSERT_EQ(renewed.status, 200) << renewed.body;
  const json next = json::parse(renewed.body);
  EXPECT_NE(next["refresh_token"], first);
  EXPECT_EQ(next["user"]["id"], session["user"]["id"]);

  // Only the error code is checked here; the unknown token below is checked only by status.
  EXPECT_EQ(json::parse(refresh(first).body)["error_code"], "refresh_token_not_found");
  EXPECT_EQ(refresh(next["refresh_token"]).status, 200);
  EXPECT_EQ(refresh("made-up").status, 400);
}

// Three sign-ins give three sessions of one user besides the sign-up one, so each scope can be
// seen ending some sessions and sparing others.
TEST_P(AccountApi, SignOutEndsTheSessionsItNames) {
  sign_up("reader@example.org", "s3cret!");
  json laptop = json::parse(sign_in("reader@example.org", "s3cret!").body);
  json phone = json::parse(sign_in("reader@example.org", "s3cret!").body);
  json tablet = json::parse(sign_in("reader@example.org", "s3cret!").body);

  EXPECT_EQ(service.call("POST", "/auth/v1/logout?scope=local", bearer(laptop)).status, 204);
  // Its access token stops working at once, not at its expiry.
  EXPECT_EQ(service.call("GET", "/auth/v1/user", bearer(laptop)).status, 403);
  EXPECT_EQ(service.call("POST", "/sync/replicas", bearer(laptop), {{"op", "pull"}}).status, 403);
  // Ending the session also refuses its refresh token, so the signed-out device cannot get a new
  // access token.
  EXPECT_EQ(refresh(laptop["refresh_token"]).status, 400);
  EXPECT_EQ(service.call("GET", "/auth/v1/user", bearer(phone)).status, 200);

  // With scope others, the caller's own session (phone) stays alive while tablet's ends.
  EXPECT_EQ(service.call("POST", "/auth/v1/logout?scope=others", bearer(phone)).status, 204);
  EXPECT_EQ(service.call("GET", "/auth/v1/user", bearer(tablet)).status, 403);
  EXPECT_EQ(service.call("GET", "/auth/v1/user", bearer(phone)).status, 200);

  // With no scope the caller's own session ends; only phone is checked here.
  EXPECT_EQ(service.call("POST", "/auth/v1/logout", bearer(phone)).status, 204);
  EXPECT_EQ(service.call("GET", "/auth/v1/user", bearer(phone)).status, 403);
}

// Needs no back end: it signs and verifies tokens directly with the shared test secret.
TEST(AccessToken, RefusesTokensItDidNotIssueAsIs) {
  const std::int64_t now = 1'800'000'000;
  // At now + 60 this token already counts as expired (the first case below), so that bound is
  // exclusive.
  const std::string good = sign_access_token({"u", "e@x", "s", now, now + 60}, "iss", kTestSecret);
  const auto dot = good.rfind('.');
  // Takes the middle part of the three-part token, between the first and last dots, to reuse under
  // a forged header.
  const std::string payload_part = good.substr(good.find('.') + 1, dot - good.find('.') - 1);
  const std::string none_header = base64url_encode(R"({"alg":"none","typ":"JWT"})");
  struct Case {
    const char* name;
    std::string token;
    std::int64_t at;
  };
  // Altered payload keeps the real header and signature around a new payload, so only the
  // signature check can refuse it; alg none pairs a real payload with an empty signature.
  const Case cases[] = {
      {"expired", good, now + 60},
      {"other secret", sign_access_token({"u", "e@x", "s", now, now + 60}, "iss", "x-other-secret-other-secret-other"),
       now},
      {"altered payload",
       good.substr(0, good.find('.') + 1) +
           base64url_encode(R"({"sub":"admin","aud":"authenticated","exp":9999999999,"session_id":"s"})") +
           good.substr(dot),
       now},
      {"alg none", none_header + "." + payload_part + ".", now},
      {"two parts", good.substr(0, dot), now},
      {"garbage", "a.b.c", now},
  };
  // The untouched token passes at now, so each refusal below comes from the one change its case
  // makes.
  EXPECT_TRUE(verify_access_token(good, kTestSecret, now));
  for (const auto& c : cases) EXPECT_FALSE(verify_access_token(c.token, kTestSecret, c.at)) << c.name;
}

TEST_P(AccountApi, ProfileRowIsReadAndWrittenOnlyByItsOwner) {
  json session = sign_up("reader@example.org", "s3cret!");
  const std::string id = session["user"]["id"];
  // Filters by the caller's own id and selects two columns, the form the app's client uses to read
  // its profile.
  const std::string own = "/rest/v1/profiles?select=display_name,avatar_url&id=eq." + id;

  json rows = ApiFixture::expect_ok(service.call("GET", own, bearer(session)));
  // A new user already has a profile row, with both fields null.
  EXPECT_EQ(rows, json::parse(R"([{"display_name":null,"avatar_url":null}])"));

  EXPECT_EQ(service.call("PATCH", "/rest/v1/profiles?id=eq." + id, bearer(session), {{"display_name", "Ann"}}).status,
            204);
  // Asking for return=representation with select=* gives back the updated rows as an array; the
  // reply shows that the earlier display_name survives a patch of another field.
  Response patched = service.call("PATCH", "/rest/v1/profiles?id=eq." + id + "&select=*", bearer(session),
                                  {{"avatar_url", "fox"}}, "", "return=representation");
  EXPECT_EQ(json::parse(patched.body)[0], (json{{"id", id}, {"display_name", "Ann"}, {"avatar_url", "fox"}}));
  // This Accept value asks for one object instead of a one-element array.
  json single =
      ApiFixture::expect_ok(service.call("GET", own, bearer(session), nullptr, "application/vnd.pgrst.object+json"));
  EXPECT_EQ(single, (json{{"display_name", "Ann"}, {"avatar_url", "fox"}}));

  // Another user's id reads as an empty list on GET but is refused with 403 on PATCH.
  const std::string someone_else = "/rest/v1/profiles?id=eq.00000000-0000-4000-8000-000000000000";
  EXPECT_EQ(ApiFixture::expect_ok(service.call("GET", someone_else, bearer(session))), json::array());
  EXPECT_EQ(service.call("PATCH", someone_else, bearer(session), {{"display_name", "Eve"}}).status, 403);
  // An unknown column and a field of the wrong type are both refused with 400.
  EXPECT_EQ(service.call("PATCH", "/rest/v1/profiles?id=eq." + id, bearer(session), {{"role", "admin"}}).status, 400);
  EXPECT_EQ(service.call("PATCH", "/rest/v1/profiles?id=eq." + id, bearer(session), {{"display_name", 7}}).status, 400);
  EXPECT_EQ(service.call("GET", own, "").status, 401);
  // None of the refused patches changed the stored display name.
  EXPECT_EQ(ApiFixture::expect_ok(service.call("GET", own, bearer(session)))[0]["display_name"], "Ann");
}

TEST_P(AccountApi, DeletionRemovesEveryRowOfTheUserAndNothingElse) {
  json reader = sign_up("reader@example.org", "s3cret!");
  json other = sign_up("other@example.org", "s3cret!");
  service.push(bearer(reader), {wire_row("vocab", "w", "mine", 10)});
  service.push(bearer(other), {wire_row("vocab", "w", "theirs", 10)});

  // The confirmation must name the caller's own address; another user's address is refused and the
  // reader's rows stay.
  Response refused =
      service.call("DELETE", "/api/user/delete", bearer(reader), {{"confirmEmail", "other@example.org"}});
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(service.pull(bearer(reader))["rows"].size(), 1u);

  // The confirmation is matched after trimming and ignoring case.
  Response deleted =
      service.call("DELETE", "/api/user/delete", bearer(reader), {{"confirmEmail", " READER@example.org "}});
  ASSERT_EQ(deleted.status, 200) << deleted.body;
  // The deleted user's still-unexpired access token is refused, as after sign-out.
  EXPECT_EQ(service.call("POST", "/sync/replicas", bearer(reader), {{"op", "pull"}}).status, 403);
  EXPECT_EQ(sign_in("reader@example.org", "s3cret!").status, 400);
  // Checks storage directly: the profile row is gone, not just hidden by the routes.
  EXPECT_FALSE(service.storage().get_profile(reader["user"]["id"]).value());

  // The same address starts again from nothing.
  json again = sign_up("reader@example.org", "n3w-secret");
  EXPECT_TRUE(service.pull(bearer(again))["rows"].empty());
  // The other user's pushed row is untouched by the deletion.
  EXPECT_EQ(service.pull(bearer(other))["rows"][0]["fields"]["v"]["v"], "theirs");
}

// Names each instance after its back end, e.g. a sqlite and a postgres variant of each test.
INSTANTIATE_TEST_SUITE_P(Backends, AccountApi, ::testing::ValuesIn(testing::test_backends()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace ovra::service
