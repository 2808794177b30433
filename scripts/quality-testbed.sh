# The test bed of the connection-quality probes; sourced, never run.
# quality_testbed_join PROG PEER VETH joins two network namespaces the
# caller made by a veth pair VETH0-VETH1: PROG, where the program runs
# (10.99.0.2/24, its default route through 10.99.0.1), and PEER, which is
# that gateway and holds the internet host's address (10.99.1.1 on its
# loopback) and forwards nothing, so no probe can leave the machine.
quality_testbed_join() {
  local prog=$1 peer=$2 veth=$3
  # Made in the program's namespace, one end then moved to the peer's, so
  # no interface of the machine's own namespace is ever touched.
  ip netns exec "$prog" ip link add "${veth}0" type veth peer name "${veth}1"
  ip netns exec "$prog" ip link set "${veth}1" netns "$peer"
  ip netns exec "$prog" ip link set lo up
  ip netns exec "$prog" ip addr add 10.99.0.2/24 dev "${veth}0"
  ip netns exec "$prog" ip link set "${veth}0" up
  ip netns exec "$prog" ip route add default via 10.99.0.1
  ip netns exec "$peer" ip link set lo up
  ip netns exec "$peer" ip addr add 10.99.1.1/32 dev lo
  ip netns exec "$peer" ip addr add 10.99.0.1/24 dev "${veth}1"
  ip netns exec "$peer" ip link set "${veth}1" up
  ip netns exec "$peer" sysctl -q -w net.ipv4.ip_forward=0
}
