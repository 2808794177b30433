// What the mutable-state check must find (and what it must let pass), in
// every form a variable of its own can take.
#include <string>
#include <vector>

namespace vuko::fixture {

int namespaceCounter = 0;                                        // found
const std::vector<std::string> kNamespaceTexts = {"a", "b"};     // const: passes
constexpr int kNamespaceLimit = 3;                               // passes

struct Holder {
    static int classCounter;                                     // found
};
int Holder::classCounter = 0;

int nextNumber() {
    static int localCounter = 0;                                 // found
    static const std::string localName = std::to_string(kNamespaceLimit);  // const: passes
    return ++localCounter + namespaceCounter + Holder::classCounter + int(localName.size() + kNamespaceTexts.size());
}

}  // namespace vuko::fixture
