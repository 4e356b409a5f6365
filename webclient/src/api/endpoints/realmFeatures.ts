// Expressions, bots, theater, media and the desktop update channels.
import { central, id } from './central';
import { createApi } from '../realmClient';
import { realm } from './realm';

type Json = Record<string, unknown>;
type Id = string | number;

export const listExpressions = () => realm.get<Json[]>('/api/expressions');
export const uploadExpression = (type: string, form: FormData) => realm.post<Json>(`/api/expressions/${id(type)}`, form);
export const deleteExpression = (expressionId: Id) => realm.delete(`/api/expressions/${id(expressionId)}`);
export const expressionLimits = () => realm.get<Json>('/api/expressions/limits');
export const expressionManifest = () => realm.get<Json>('/api/expressions/manifest');

const bot = (botId: Id, rest = '') => `/api/bots/${id(botId)}${rest}`;
export const listBots = () => realm.get<Json[]>('/api/bots');
export const createBot = (body: Json) => realm.post<Json>('/api/bots', body);
export const updateBot = (botId: Id, body: Json) => realm.patch<Json>(bot(botId), body);
export const deleteBot = (botId: Id) => realm.delete(bot(botId));
export const installBot = (botId: Id, body: Json = {}) => realm.post<Json>(bot(botId, '/install'), body);
export const regenerateBotToken = (botId: Id) => realm.post<Json>(bot(botId, '/regenerate-token'), {});
export const updateBotProfile = (botId: Id, body: Json) => realm.patch<Json>(bot(botId, '/profile'), body);
export const getBotConsent = (botId: Id) => realm.get<Json>(bot(botId, '/consent'));
export const setBotConsent = (botId: Id, body: Json) => realm.put<Json>(bot(botId, '/consent'), body);
export const listBotCommands = () => realm.get<Json[]>('/api/bots/commands');
export const listBotDms = () => realm.get<Json[]>('/api/bots/dms');
export const getBotDm = (dmId: Id) => realm.get<Json>(`/api/bots/dms/${id(dmId)}`);
export const markBotDmRead = (dmId: Id) => realm.post(`/api/bots/dms/${id(dmId)}/read`, {});

const theater = (channelId: Id, rest: string) => `/api/theater/${id(channelId)}${rest}`;
export const getTheaterSettings = (channelId: Id) => realm.get<Json>(theater(channelId, '/settings'));
export const updateTheaterSettings = (channelId: Id, body: Json) => realm.patch<Json>(theater(channelId, '/settings'), body);
export const addTheaterDomain = (channelId: Id, body: Json) => realm.post<Json>(theater(channelId, '/domains'), body);
export const removeTheaterDomain = (channelId: Id, domain: string) => realm.delete(theater(channelId, `/domains/${id(domain)}`));
export const getTheaterQueue = (channelId: Id) => realm.get<Json>(theater(channelId, '/queue'));
export const addToTheaterQueue = (channelId: Id, body: Json) => realm.post<Json>(theater(channelId, '/queue'), body);
export const removeFromTheaterQueue = (channelId: Id, itemId: Id) => realm.delete(theater(channelId, `/queue/${id(itemId)}`));
export const voteTheaterItem = (channelId: Id, itemId: Id) => realm.post(theater(channelId, `/queue/${id(itemId)}/vote`), {});
export const unvoteTheaterItem = (channelId: Id, itemId: Id) => realm.delete(theater(channelId, `/queue/${id(itemId)}/vote`));
export const skipTheaterItem = (channelId: Id) => realm.post(theater(channelId, '/skip'), {});
export const voteSkipTheaterItem = (channelId: Id) => realm.post(theater(channelId, '/skip-vote'), {});
export const checkTheaterUpload = (channelId: Id, body: Json) => realm.post<Json>(theater(channelId, '/queue/upload/check'), body);
export const uploadToTheaterQueue = (channelId: Id, form: FormData) => realm.post<Json>(theater(channelId, '/queue/upload'), form);

export const getMediaCapabilities = () => realm.get<Json>('/api/media/capabilities');
export const getMediaToken = (body: Json) => realm.post<Json>('/api/media/token', body);
// Voice belongs to one realm even while another is shown, so these name the realm.
export const getRealmMediaCapabilities = async (serverUrl: string) =>
  (await createApi(serverUrl).get<Json>('/api/media/capabilities', { timeout: 5_000 })).data;
export const getRealmMediaToken = async (serverUrl: string, body: Json) => (await createApi(serverUrl).post<Json>('/api/media/token', body)).data;
export const createWhipIngress = (body: Json) => realm.post<Json>('/api/media/ingress/whip', body);
export const releaseWhipIngress = (body: Json) => realm.post<Json>('/api/media/ingress/whip/release', body);

export const getDesktopUpdateChannels = () => central.get<Json>('/api/desktop/update-channels');
