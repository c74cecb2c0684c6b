// Round trips of every fourth message class with a body, from the third on (RoundTrip.h).
#include "RoundTrip.h"

namespace {

TYPED_TEST_SUITE(RoundTrip, roundtrip::PartTypes<2>, roundtrip::MessageNames);

TYPED_TEST(RoundTrip, RequestAndReply) { roundtrip::requestAndReply<TypeParam>(); }

}  // namespace
