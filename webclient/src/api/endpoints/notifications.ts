import { central, id } from './central';

type Json = Record<string, unknown>;

export const listNotifications = (params?: Json) => central.get<Json>('/api/notifications', params);
export const notificationSummary = () => central.get<Json>('/api/notifications/summary');
export const markNotificationRead = (notificationId: string | number) => central.post(`/api/notifications/${id(notificationId)}/read`, {});
export const markAllNotificationsRead = () => central.post('/api/notifications/read-all', {});
export const markNotificationStreamRead = (body: Json) => central.post('/api/notifications/read-stream', body);
export const requestRealmGrant = (realmUrl: string, attestation: unknown) => central.post<{ grant: Json }>('/api/notifications/realm-grants', { realmUrl, attestation });
