package qvlib;

/** A host without version queries. */
public final class DeviceDelegate {
    private DeviceDelegate() {}
}
