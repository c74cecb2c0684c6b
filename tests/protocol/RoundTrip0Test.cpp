// Round trips of every fourth message class with a body, from the first on (RoundTrip.h).
#include "RoundTrip.h"

namespace {

TYPED_TEST_SUITE(RoundTrip, roundtrip::PartTypes<0>, roundtrip::MessageNames);

TYPED_TEST(RoundTrip, RequestAndReply) { roundtrip::requestAndReply<TypeParam>(); }

}  // namespace
